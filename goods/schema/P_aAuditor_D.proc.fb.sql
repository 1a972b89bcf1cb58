SET TERM ^ ;
-- Deletes one stock-in row (FTYPE 'L') or a whole stock-in document with its payable rows.
-- Deleting one row moves the head role when needed, recomputes the document's amount due and
-- lowers what was paid by the row's amount, never below zero.
CREATE OR ALTER PROCEDURE P_AAUDITOR_D (
  FTYPE CHAR(1), COMUNIT_ID VARCHAR(15), LIST_NO INTEGER, INWARE_NO VARCHAR(15))
AS
DECLARE VARIABLE DEL_AMT DOUBLE PRECISION;
DECLARE VARIABLE SUM_AMT DOUBLE PRECISION;
DECLARE VARIABLE ACC_DEF VARCHAR(20);
DECLARE VARIABLE FIRST_ORDER INTEGER;
DECLARE VARIABLE HEAD_REAL DOUBLE PRECISION;
BEGIN
  IF (FTYPE <> 'L') THEN
  BEGIN
    DELETE FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :INWARE_NO;
    DELETE FROM aSupplierPay WHERE ComUnit_ID = :COMUNIT_ID AND InListNo = :INWARE_NO;
    EXIT;
  END

  DEL_AMT = NULL;
  SELECT COALESCE(In_Num, 0) * COALESCE(Unit_Price, 0), IIF(aOrder_ID = 1, COALESCE(Real_Amt, 0), NULL)
    FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND List_No = :LIST_NO AND InWare_No = :INWARE_NO
    INTO :DEL_AMT, :HEAD_REAL;
  IF (DEL_AMT IS NULL) THEN EXIT;
  SELECT FIRST 1 Para_Name FROM sPaEx WHERE UPPER(Para_ID) = 'ACCDEFAMT' INTO :ACC_DEF;
  IF (COALESCE(ACC_DEF, '') = 'Y') THEN DEL_AMT = 0;

  DELETE FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND List_No = :LIST_NO AND InWare_No = :INWARE_NO;

  IF (NOT EXISTS (SELECT 1 FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :INWARE_NO
                    AND aOrder_ID = 1)) THEN
  BEGIN
    SELECT MIN(aOrder_ID) FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :INWARE_NO
      INTO :FIRST_ORDER;
    IF (FIRST_ORDER IS NOT NULL) THEN
      -- The new head row carries what the document has paid.
      UPDATE aAuditor SET aOrder_ID = 1, Real_Amt = COALESCE(:HEAD_REAL, Real_Amt)
        WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :INWARE_NO AND aOrder_ID = :FIRST_ORDER;
  END

  SELECT SUM(COALESCE(In_Num, 0) * COALESCE(Unit_Price, 0)) FROM aAuditor
    WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :INWARE_NO INTO :SUM_AMT;
  SUM_AMT = COALESCE(SUM_AMT, 0);
  UPDATE aAuditor SET Should_Amt = :SUM_AMT,
      Real_Amt = MAXVALUE(COALESCE(Real_Amt, 0) - :DEL_AMT, 0)
    WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :INWARE_NO AND aOrder_ID = 1;
  UPDATE aSupplierPay SET sPay_Amt = :SUM_AMT,
      pReal_Amt = MAXVALUE(COALESCE(pReal_Amt, 0) - :DEL_AMT, 0)
    WHERE ComUnit_ID = :COMUNIT_ID AND InListNo = :INWARE_NO;
END^
SET TERM ; ^
