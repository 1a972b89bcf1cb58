SET TERM ^ ;
-- The newest batch of a goods item in a warehouse (of one batch number in the batch kind),
-- locked; a zero batch is created, inside the caller's transaction, when there is none.
CREATE OR ALTER PROCEDURE P_AOUT_NEWEST (
  COMUNIT_ID VARCHAR(15), MATERIAL_ID VARCHAR(15), STOREPOS_ID INTEGER, BYBATCH CHAR(1),
  BATCH_NO VARCHAR(15), CREATE_DATE TIMESTAMP, PEROUT_DATE CHAR(10), INPUT_MAN VARCHAR(20),
  INPUT_DATE TIMESTAMP, INPUT_TIME INTEGER)
RETURNS (LIST_NO INTEGER, INWARE_NO VARCHAR(15))
AS
DECLARE VARIABLE ZERO_NO VARCHAR(15);
BEGIN
  LIST_NO = NULL;
  SELECT FIRST 1 List_No, InWare_No FROM aAuditor
    WHERE ComUnit_ID = :COMUNIT_ID AND Material_ID = :MATERIAL_ID AND StorePos_ID = :STOREPOS_ID
      AND (:BYBATCH <> 'Y' OR COALESCE(Batch_No, '') = COALESCE(:BATCH_NO, ''))
    ORDER BY In_Date DESC, List_No DESC
    WITH LOCK
    INTO :LIST_NO, :INWARE_NO;
  IF (LIST_NO IS NULL) THEN
  BEGIN
    SELECT CUR_NO FROM P_AAUDITOR_I(:COMUNIT_ID, :PEROUT_DATE, '', :MATERIAL_ID, '', 0, 0, 0, 0, 0, 0,
        '1900-01-01', '', '', '', '', :STOREPOS_ID, :BATCH_NO, '', :INPUT_MAN, :INPUT_DATE, :INPUT_TIME, 1,
        IIF(:BYBATCH = 'Y', COALESCE(:CREATE_DATE, CAST('1900-01-01' AS TIMESTAMP)), CAST('1900-01-01' AS TIMESTAMP)),
        '', '', '', 7, 1, '', '', '', '', '', '', '1900-01-01', 'V', '', '', '', '', 0, 0, 0)
      INTO :ZERO_NO;
    SELECT FIRST 1 List_No, InWare_No FROM aAuditor
      WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :ZERO_NO AND Material_ID = :MATERIAL_ID
      INTO :LIST_NO, :INWARE_NO;
  END
  SUSPEND;
END^
SET TERM ; ^
