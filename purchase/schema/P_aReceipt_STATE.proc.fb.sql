SET TERM ^ ;
-- The state of a supplier receipt from its received quantities.  'E' (a modify save or a line
-- deleted): 'N' while no stock-in row names the receipt, and the total onto line 1.  'I'
-- (after a stock-in): the state only.
CREATE OR ALTER PROCEDURE P_aReceipt_STATE (
  FACTION CHAR(1), COMUNIT_ID VARCHAR(15), RECEIPT_NO VARCHAR(15), SHOULD_AMT DOUBLE PRECISION)
AS
DECLARE VARIABLE NEW_STATE CHAR(1);
DECLARE VARIABLE RECEIVED DOUBLE PRECISION;
BEGIN
  IF (FACTION = 'E' AND NOT EXISTS (SELECT 1 FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND Receipt_No = :RECEIPT_NO)) THEN
    NEW_STATE = 'N';
  ELSE IF (EXISTS (SELECT 1 FROM aReceipt WHERE ComUnit_ID = :COMUNIT_ID AND Receipt_No = :RECEIPT_NO AND InI_Num < In_Num)) THEN
    NEW_STATE = 'G';
  ELSE IF (EXISTS (SELECT 1 FROM aReceipt WHERE ComUnit_ID = :COMUNIT_ID AND Receipt_No = :RECEIPT_NO AND InI_Num > In_Num)) THEN
    NEW_STATE = 'L';
  ELSE
    NEW_STATE = 'E';
  SELECT SUM(InI_Num) FROM aReceipt WHERE ComUnit_ID = :COMUNIT_ID AND Receipt_No = :RECEIPT_NO INTO :RECEIVED;
  IF (RECEIVED = 0) THEN NEW_STATE = 'N';
  UPDATE aReceipt SET Receipt_State = :NEW_STATE WHERE ComUnit_ID = :COMUNIT_ID AND Receipt_No = :RECEIPT_NO;
  IF (FACTION = 'E') THEN
    UPDATE aReceipt SET Should_Amt = :SHOULD_AMT WHERE ComUnit_ID = :COMUNIT_ID AND Receipt_No = :RECEIPT_NO AND RowNo = 1;
END^
SET TERM ; ^
