SET TERM ^ ;
-- Brings the receiving stock-in of a modified transfer or distribution up to date: the
-- received quantity of a goods and batch is what the out document now sends; the first
-- call of a save (I = 1) also writes the amounts and the payable.
CREATE OR ALTER PROCEDURE P_UPDATE_SUB_IN (
  I INTEGER, COMUNIT_ID VARCHAR(15), SUBCOMID VARCHAR(15), INWARE_NO VARCHAR(15), HEADOUTBASE_NO VARCHAR(15),
  IN_DATE TIMESTAMP, MATERIAL_ID VARCHAR(15), UNIT_PRICE DOUBLE PRECISION, AMTMODE_ID INTEGER,
  SUPPLIER_COM VARCHAR(12), SHOULD_AMT DOUBLE PRECISION, REAL_AMT DOUBLE PRECISION, BATCH_NO VARCHAR(15),
  HANDLEMAN VARCHAR(20))
AS
DECLARE VARIABLE SENT DOUBLE PRECISION;
DECLARE VARIABLE ACC_DEF VARCHAR(20);
BEGIN
  SELECT COALESCE(SUM(PerOut_Num), 0) FROM aOutMemo
    WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :HEADOUTBASE_NO AND Material_ID = :MATERIAL_ID
      AND COALESCE(Batch_No, '') = COALESCE(:BATCH_NO, '')
    INTO :SENT;
  UPDATE aAuditor SET In_Date = :IN_DATE, In_Num = :SENT, Unit_Price = :UNIT_PRICE, AmtMode_ID = :AMTMODE_ID
    WHERE ComUnit_ID = :SUBCOMID AND InWare_No = :INWARE_NO AND Supplier_Com = :SUPPLIER_COM
      AND Material_ID = :MATERIAL_ID AND COALESCE(Batch_No, '') = COALESCE(:BATCH_NO, '');
  IF (I = 1) THEN
  BEGIN
    SELECT FIRST 1 Para_Name FROM sPaEx WHERE UPPER(Para_ID) = 'ACCDEFAMT' INTO :ACC_DEF;
    ACC_DEF = COALESCE(ACC_DEF, '');
    UPDATE aAuditor SET Should_Amt = :SHOULD_AMT
      WHERE ComUnit_ID = :SUBCOMID AND InWare_No = :INWARE_NO AND aOrder_ID = 1;
    UPDATE aSupplierPay SET sPay_Date = :IN_DATE, HandleMan = :HANDLEMAN, sPay_Amt = :SHOULD_AMT,
        Supplier_Com = :SUPPLIER_COM
      WHERE ComUnit_ID = :SUBCOMID AND InListNo = :INWARE_NO;
    IF (ACC_DEF <> 'Y') THEN
    BEGIN
      UPDATE aAuditor SET Real_Amt = :REAL_AMT
        WHERE ComUnit_ID = :SUBCOMID AND InWare_No = :INWARE_NO AND aOrder_ID = 1;
      UPDATE aSupplierPay SET pReal_Amt = :REAL_AMT WHERE ComUnit_ID = :SUBCOMID AND InListNo = :INWARE_NO;
    END
  END
END^
SET TERM ; ^
