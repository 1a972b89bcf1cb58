-- The state of a document from how much of each line is done: 'N' while Untaken holds or
-- nothing is done, else 'G' while a line is short, 'L' when a line is over, 'E' when all are
-- exact.  'E' (a modify save) also writes the amount onto line 1; 'I' the state only.  Each
-- procedure fills in:
--   Procedure       its name
--   Table           the document's lines
--   No              the document's number column (the parameter is named after it)
--   Ordered, Done   a line's quantity and how much of it is done
--   Tally           the variable that sums what is done
--   State           the state column
--   Amount          the amount column written onto line 1 (the parameter is named after it)
--   Untaken         when the document counts as not begun whatever is done
CREATE OR ALTER PROCEDURE {{Procedure}} (
  FACTION CHAR(1), COMUNIT_ID VARCHAR(15), {{upper No}} VARCHAR(15), {{upper Amount}} DOUBLE PRECISION)
AS
DECLARE VARIABLE NEW_STATE CHAR(1);
DECLARE VARIABLE {{Tally}} DOUBLE PRECISION;
BEGIN
  IF ({{Untaken}}) THEN
    NEW_STATE = 'N';
  ELSE IF (EXISTS (SELECT 1 FROM {{Table}} WHERE ComUnit_ID = :COMUNIT_ID AND {{No}} = :{{upper No}} AND {{Done}} < {{Ordered}})) THEN
    NEW_STATE = 'G';
  ELSE IF (EXISTS (SELECT 1 FROM {{Table}} WHERE ComUnit_ID = :COMUNIT_ID AND {{No}} = :{{upper No}} AND {{Done}} > {{Ordered}})) THEN
    NEW_STATE = 'L';
  ELSE
    NEW_STATE = 'E';
  SELECT SUM({{Done}}) FROM {{Table}} WHERE ComUnit_ID = :COMUNIT_ID AND {{No}} = :{{upper No}} INTO :{{Tally}};
  IF ({{Tally}} = 0) THEN NEW_STATE = 'N';
  UPDATE {{Table}} SET {{State}} = :NEW_STATE WHERE ComUnit_ID = :COMUNIT_ID AND {{No}} = :{{upper No}};
  IF (FACTION = 'E') THEN
    UPDATE {{Table}} SET {{Amount}} = :{{upper Amount}} WHERE ComUnit_ID = :COMUNIT_ID AND {{No}} = :{{upper No}} AND RowNo = 1;
END
