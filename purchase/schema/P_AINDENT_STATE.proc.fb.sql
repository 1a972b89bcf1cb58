SET TERM ^ ;
-- The state of a purchase order from its received quantities.  'E' (a modify save or a line
-- deleted): 'N' while no stock-in row names the order, and the amount onto line 1.  'I' (after
-- a stock-in): the state only.
CREATE OR ALTER PROCEDURE P_AINDENT_STATE (
  FACTION CHAR(1), COMUNIT_ID VARCHAR(15), INDENT_NO VARCHAR(15), SHOULD_AMT DOUBLE PRECISION)
AS
DECLARE VARIABLE NEW_STATE CHAR(1);
DECLARE VARIABLE RECEIVED DOUBLE PRECISION;
BEGIN
  IF (FACTION = 'E' AND NOT EXISTS (SELECT 1 FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND InDent_No = :INDENT_NO)) THEN
    NEW_STATE = 'N';
  ELSE IF (EXISTS (SELECT 1 FROM aIndent WHERE ComUnit_ID = :COMUNIT_ID AND InDent_No = :INDENT_NO AND InI_Num < In_Num)) THEN
    NEW_STATE = 'G';
  ELSE IF (EXISTS (SELECT 1 FROM aIndent WHERE ComUnit_ID = :COMUNIT_ID AND InDent_No = :INDENT_NO AND InI_Num > In_Num)) THEN
    NEW_STATE = 'L';
  ELSE
    NEW_STATE = 'E';
  SELECT SUM(InI_Num) FROM aIndent WHERE ComUnit_ID = :COMUNIT_ID AND InDent_No = :INDENT_NO INTO :RECEIVED;
  IF (RECEIVED = 0) THEN NEW_STATE = 'N';
  UPDATE aIndent SET Indent_State = :NEW_STATE WHERE ComUnit_ID = :COMUNIT_ID AND InDent_No = :INDENT_NO;
  IF (FACTION = 'E') THEN
    UPDATE aIndent SET Should_Amt = :SHOULD_AMT WHERE ComUnit_ID = :COMUNIT_ID AND InDent_No = :INDENT_NO AND RowNo = 1;
END^
SET TERM ; ^
