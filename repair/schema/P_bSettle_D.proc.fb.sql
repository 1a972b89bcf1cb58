SET TERM ^ ;
-- Deletes one settlement row ('L') or a whole settlement.  A whole settlement (or its last row)
-- puts its repair order and sales-out rows back to 'O' with no amounts and no settlement date,
-- and takes its receivable away; the sales-out rows and their stock-out stay.  Received amounts
-- never fall below zero.
CREATE OR ALTER PROCEDURE P_bSettle_D (FTYPE CHAR(1), COMUNIT_ID VARCHAR(15), ROWNO INTEGER, OUTBASE_NO VARCHAR(15))
AS
DECLARE VARIABLE FIX_NO VARCHAR(15);
DECLARE VARIABLE AMT DOUBLE PRECISION;
DECLARE VARIABLE TOTAL DOUBLE PRECISION;
DECLARE VARIABLE REMAIN INTEGER;
DECLARE VARIABLE WHOLE CHAR(1);
BEGIN
  SELECT FIRST 1 Fix_No FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO INTO :FIX_NO;
  WHOLE = 'Y';
  IF (FTYPE = 'L') THEN
  BEGIN
    AMT = 0;
    SELECT COALESCE(Settle_Num, 0) * COALESCE(UnitPrice, 0) FROM bSettle
      WHERE ComUnit_ID = :COMUNIT_ID AND Settle_No = :OUTBASE_NO AND RowNo = :ROWNO INTO :AMT;
    DELETE FROM bSettle WHERE ComUnit_ID = :COMUNIT_ID AND Settle_No = :OUTBASE_NO AND RowNo = :ROWNO;
    SELECT COUNT(*), COALESCE(SUM(Settle_Num * UnitPrice), 0) FROM bSettle
      WHERE ComUnit_ID = :COMUNIT_ID AND Settle_No = :OUTBASE_NO INTO :REMAIN, :TOTAL;
    IF (REMAIN > 0) THEN
    BEGIN
      WHOLE = 'N';
      UPDATE aOutMemo SET OShould_Amt = :TOTAL, OReal_Amt = MAXVALUE(COALESCE(OReal_Amt, 0) - :AMT, 0)
        WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO AND RowNo = 1;
      UPDATE aShouldGet SET sGet_Amt = :TOTAL, sReal_Amt = MAXVALUE(COALESCE(sReal_Amt, 0) - :AMT, 0)
        WHERE ComUnit_ID = :COMUNIT_ID AND OutListNo = :OUTBASE_NO;
      IF (NOT EXISTS (SELECT 1 FROM bSettle WHERE ComUnit_ID = :COMUNIT_ID AND Settle_No = :OUTBASE_NO AND RowNo = 1)) THEN
        UPDATE bSettle SET RowNo = 1
          WHERE ComUnit_ID = :COMUNIT_ID AND Settle_No = :OUTBASE_NO
            AND RowNo = (SELECT MIN(RowNo) FROM bSettle WHERE ComUnit_ID = :COMUNIT_ID AND Settle_No = :OUTBASE_NO);
    END
  END
  IF (WHOLE = 'Y') THEN
  BEGIN
    UPDATE bCarFix SET CurState = 'O' WHERE ComUnit_ID = :COMUNIT_ID AND Fix_No = :FIX_NO;
    UPDATE aOutMemo SET OReal_Amt = 0, OShould_Amt = 0, CurState = 'O', Settle_Date = '1900-01-01'
      WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO;
    DELETE FROM aShouldGet WHERE ComUnit_ID = :COMUNIT_ID AND OutListNo = :OUTBASE_NO;
    DELETE FROM bSettle WHERE ComUnit_ID = :COMUNIT_ID AND Settle_No = :OUTBASE_NO;
  END
END^
SET TERM ; ^
