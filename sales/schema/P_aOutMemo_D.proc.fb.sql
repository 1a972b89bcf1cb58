SET TERM ^ ;
-- Deletes one out row ('L') or a whole out document.  The stock the rows took goes back to
-- their batches (under audit only what audited rows took); row 1 keeps the document totals,
-- and amounts received never fall below zero.
CREATE OR ALTER PROCEDURE P_AOUTMEMO_D (
  BUSKIND CHAR(1), FTYPE CHAR(1), COMUNIT_ID VARCHAR(15), ORDER_ID INTEGER, OUTBASE_NO VARCHAR(15))
AS
DECLARE VARIABLE NEED_AUDIT VARCHAR(20);
DECLARE VARIABLE ACC_DEF VARCHAR(20);
DECLARE VARIABLE NUM DOUBLE PRECISION;
DECLARE VARIABLE AMT DOUBLE PRECISION;
DECLARE VARIABLE LIST_NO INTEGER;
DECLARE VARIABLE INWARE_NO VARCHAR(15);
DECLARE VARIABLE STATE CHAR(1);
DECLARE VARIABLE ROW_NO INTEGER;
DECLARE VARIABLE HEAD_REAL DOUBLE PRECISION;
DECLARE VARIABLE SUM_AMT DOUBLE PRECISION;
DECLARE VARIABLE AMT_MODE INTEGER;
DECLARE VARIABLE CLIENT_ID VARCHAR(12);
DECLARE VARIABLE FIX_NO VARCHAR(15);
BEGIN
  SELECT FIRST 1 Para_Name FROM sPaEx WHERE UPPER(Para_ID) = 'NEEDAUDIT' INTO :NEED_AUDIT;
  SELECT FIRST 1 Para_Name FROM sPaEx WHERE UPPER(Para_ID) = 'ACCDEFAMT' INTO :ACC_DEF;
  NEED_AUDIT = COALESCE(NEED_AUDIT, '');
  ACC_DEF = COALESCE(ACC_DEF, '');

  IF (FTYPE = 'L') THEN
  BEGIN
    ROW_NO = NULL;
    SELECT PerOut_Num, outList_No, OutInWare_No, COALESCE(PerOut_Num, 0) * COALESCE(Out_UnitPrice, 0),
        Audit_State, RowNo
      FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND Order_ID = :ORDER_ID AND OutBase_No = :OUTBASE_NO
      INTO :NUM, :LIST_NO, :INWARE_NO, :AMT, :STATE, :ROW_NO;
    IF (ROW_NO IS NULL) THEN EXIT;
    IF (NEED_AUDIT = 'Y' AND COALESCE(STATE, '') <> 'V') THEN NUM = 0;
    IF (ACC_DEF = 'Y') THEN AMT = 0;
    SELECT OReal_Amt FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO AND RowNo = 1
      INTO :HEAD_REAL;

    UPDATE aAuditor SET Out_Num = Out_Num - :NUM
      WHERE ComUnit_ID = :COMUNIT_ID AND List_No = :LIST_NO AND InWare_No = :INWARE_NO AND :NUM <> 0;
    DELETE FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND Order_ID = :ORDER_ID AND OutBase_No = :OUTBASE_NO;

    -- Row 1 carries the document's totals: the next row takes them over.
    IF (ROW_NO = 1) THEN
      UPDATE aOutMemo SET RowNo = 1, OReal_Amt = :HEAD_REAL
        WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO
          AND RowNo = (SELECT MIN(RowNo) FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO);

    SELECT COALESCE(SUM(PerOut_Num * Out_UnitPrice), 0) FROM aOutMemo
      WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO INTO :SUM_AMT;
    UPDATE aOutMemo SET OShould_Amt = :SUM_AMT,
        OReal_Amt = MAXVALUE(COALESCE(OReal_Amt, 0) - :AMT, 0)
      WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO AND RowNo = 1;
    UPDATE aShouldGet SET sGet_Amt = :SUM_AMT, sReal_Amt = MAXVALUE(COALESCE(sReal_Amt, 0) - :AMT, 0)
      WHERE ComUnit_ID = :COMUNIT_ID AND OutListNo = :OUTBASE_NO;
  END
  ELSE
  BEGIN
    FOR SELECT PerOut_Num, outList_No, OutInWare_No, Audit_State FROM aOutMemo
        WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO
        INTO :NUM, :LIST_NO, :INWARE_NO, :STATE
    DO
      IF (NOT (NEED_AUDIT = 'Y' AND COALESCE(STATE, '') <> 'V') AND COALESCE(NUM, 0) <> 0) THEN
        UPDATE aAuditor SET Out_Num = Out_Num - :NUM
          WHERE ComUnit_ID = :COMUNIT_ID AND List_No = :LIST_NO AND InWare_No = :INWARE_NO;

    AMT_MODE = NULL;
    SELECT FIRST 1 AmtMode_ID, OReal_Amt, Client_ID2, TRIM(COALESCE(Fix_No, '')) FROM aOutMemo
      WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO ORDER BY RowNo
      INTO :AMT_MODE, :HEAD_REAL, :CLIENT_ID, :FIX_NO;
    IF (AMT_MODE = -1) THEN
      UPDATE aClient SET CardRemain_Amt = COALESCE(CardRemain_Amt, 0) + COALESCE(:HEAD_REAL, 0)
        WHERE ComUnit_ID = :COMUNIT_ID AND Client_ID = :CLIENT_ID;
    IF (BUSKIND = '4' AND COALESCE(FIX_NO, '') <> '') THEN
      UPDATE bCarFix SET CurState = 'I' WHERE ComUnit_ID = :COMUNIT_ID AND Fix_No = :FIX_NO;

    DELETE FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO;
    DELETE FROM aShouldGet WHERE ComUnit_ID = :COMUNIT_ID AND OutListNo = :OUTBASE_NO;
  END
END^
SET TERM ; ^
