SET TERM ^ ;
-- A new customer receipt ('A') under the next receipt number of its unit, taken from the unit's
-- key counter; returns the number.
CREATE OR ALTER PROCEDURE P_ACOMEAMT (
  FACTION CHAR(1), COMUNIT_ID VARCHAR(15), COMENO INTEGER, CLIENT_ID VARCHAR(12), COME_DATE TIMESTAMP,
  COME_AMT DOUBLE PRECISION, CHEQUE_NO VARCHAR(15), INVOICE_NO VARCHAR(15), INPUT_MAN VARCHAR(20),
  INPUT_DATE TIMESTAMP, REMARK VARCHAR(200), COME_TYPE CHAR(1))
RETURNS (RLTNO INTEGER)
AS
BEGIN
  IF (FACTION <> 'A') THEN EXIT;
  -- Called by text: the key procedures may be made after this one.
  EXECUTE STATEMENT ('select NewKey from P_NextKey(?, ''ComeNo'', ''aComeAmt'', ''ComeNo'')') (:COMUNIT_ID) INTO :RLTNO;
  INSERT INTO aComeAmt (ComUnit_ID, ComeNo, Client_ID, Come_Date, Come_Amt, CheQue_No, Invoice_No, Input_Man,
      Input_Date, Remark, Come_Type)
    VALUES (:COMUNIT_ID, :RLTNO, :CLIENT_ID, :COME_DATE, :COME_AMT, :CHEQUE_NO, :INVOICE_NO, :INPUT_MAN,
      :INPUT_DATE, :REMARK, :COME_TYPE);
  SUSPEND;
END^
SET TERM ; ^
