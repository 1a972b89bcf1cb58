SET TERM ^ ;
-- Books the totals of a stock-in document: the amount due on its head row and its payable.
-- Opening stock owes nobody, and under stock-in audit a document owes once it is passed.
CREATE OR ALTER PROCEDURE P_AAUDITOR_SUM (
  COMUNIT_ID VARCHAR(15), IN_DATE TIMESTAMP, INWARE_NO VARCHAR(15), SUPPLIER_COM VARCHAR(12),
  IN_NAME VARCHAR(20), SHOULD_AMT DOUBLE PRECISION, REAL_AMT DOUBLE PRECISION,
  INPUT_MAN VARCHAR(20), INPUT_DATE TIMESTAMP)
AS
DECLARE VARIABLE ACC_DEF VARCHAR(20);
DECLARE VARIABLE PAY_ROWS INTEGER;
DECLARE VARIABLE FIRST_PAY INTEGER;
DECLARE VARIABLE PAID DOUBLE PRECISION;
DECLARE VARIABLE LIST_NO INTEGER;
DECLARE VARIABLE NEED_AUDIT VARCHAR(20);
DECLARE VARIABLE STATE CHAR(1);
BEGIN
  UPDATE aAuditor SET Should_Amt = :SHOULD_AMT
    WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :INWARE_NO AND aOrder_ID = 1;
  SELECT FIRST 1 Para_Name FROM sPaEx WHERE UPPER(Para_ID) = 'ACCDEFAMT' INTO :ACC_DEF;
  ACC_DEF = COALESCE(ACC_DEF, '');
  SELECT FIRST 1 Para_Name FROM sPaEx WHERE UPPER(Para_ID) = 'NEED_INAUDIT' INTO :NEED_AUDIT;
  SELECT FIRST 1 Audit_State FROM aAuditor
    WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :INWARE_NO AND aOrder_ID = 1 INTO :STATE;
  IF (TRIM(COALESCE(SUPPLIER_COM, '')) = 'qch001' OR (COALESCE(NEED_AUDIT, '') = 'Y' AND COALESCE(STATE, '') <> 'V')) THEN
  BEGIN
    IF (ACC_DEF <> 'Y') THEN
      UPDATE aAuditor SET Real_Amt = :REAL_AMT
        WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :INWARE_NO AND aOrder_ID = 1;
    EXIT;
  END
  SELECT COUNT(*), MIN(ListNo), SUM(COALESCE(pReal_Amt, 0)) FROM aSupplierPay
    WHERE ComUnit_ID = :COMUNIT_ID AND InListNo = :INWARE_NO AND PayType_ID = 1
    INTO :PAY_ROWS, :FIRST_PAY, :PAID;

  IF (PAY_ROWS > 0) THEN
  BEGIN
    IF (PAY_ROWS > 1) THEN
      UPDATE aSupplierPay SET sPay_Amt = 0
        WHERE ComUnit_ID = :COMUNIT_ID AND InListNo = :INWARE_NO AND PayType_ID = 1;
    UPDATE aSupplierPay SET sPay_Amt = :SHOULD_AMT WHERE ComUnit_ID = :COMUNIT_ID AND ListNo = :FIRST_PAY;
    IF (ACC_DEF <> 'Y') THEN
    BEGIN
      UPDATE aAuditor SET Real_Amt = :REAL_AMT
        WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :INWARE_NO AND aOrder_ID = 1;
      UPDATE aSupplierPay SET Supplier_Com = :SUPPLIER_COM
        WHERE ComUnit_ID = :COMUNIT_ID AND InListNo = :INWARE_NO AND PayType_ID = 1;
      IF (PAID IS DISTINCT FROM REAL_AMT) THEN
      BEGIN
        UPDATE aSupplierPay SET pReal_Amt = 0
          WHERE ComUnit_ID = :COMUNIT_ID AND InListNo = :INWARE_NO AND PayType_ID = 1;
        UPDATE aSupplierPay SET pReal_Amt = :REAL_AMT WHERE ComUnit_ID = :COMUNIT_ID AND ListNo = :FIRST_PAY;
      END
    END
  END
  ELSE IF (ACC_DEF <> 'Y') THEN
  BEGIN
    UPDATE aAuditor SET Real_Amt = :REAL_AMT
      WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :INWARE_NO AND aOrder_ID = 1;
    EXECUTE STATEMENT ('select NewKey from P_NextKey(?, ?, ?, ?)') (COMUNIT_ID, 'PayList', 'aSupplierPay', 'ListNo')
      INTO :LIST_NO;
    INSERT INTO aSupplierPay (ComUnit_ID, ListNo, Supplier_Com, sPay_Date, sPay_Amt, PayType_ID, HandleMan,
        pReal_Amt, Input_Man, Input_Date, InListNo)
      VALUES (:COMUNIT_ID, :LIST_NO, :SUPPLIER_COM, :IN_DATE, :SHOULD_AMT, 1, :IN_NAME, :REAL_AMT,
        :INPUT_MAN, :INPUT_DATE, :INWARE_NO);
  END
END^
SET TERM ; ^
