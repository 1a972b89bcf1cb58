SET TERM ^ ;
-- Writes one out row of a document line on one batch, copying the batch's values; or, given
-- RELINK_ORDER, moves that saved row onto the batch with the new quantity.  A new row given
-- ROW_AUDIT_STATE is written as its document will complete it, with that audit letter and no
-- fees yet, so that completing the document leaves the month sums' triggers nothing to add.
CREATE OR ALTER PROCEDURE P_AOUT_ROW (
  COMUNIT_ID VARCHAR(15), LIST_NO INTEGER, INWARE_NO VARCHAR(15), BYBATCH CHAR(1),
  BATCH_NO VARCHAR(15), CREATE_DATE TIMESTAMP, MATERIAL_ID VARCHAR(15), OUTBASE_NO VARCHAR(15),
  PEROUT_NUM DOUBLE PRECISION, INVOICE_NO VARCHAR(30), PEROUT_DATE CHAR(10), OUT_UNITPRICE DOUBLE PRECISION,
  CLIENTTYPE_ID CHAR(5), OUTREMARK VARCHAR(200), RETAIL_PRICE DOUBLE PRECISION, OUT_AGIO DOUBLE PRECISION,
  INPUT_MAN VARCHAR(20), OUT_NAME VARCHAR(20), CLIENT_ID2 VARCHAR(12), OSTOREPOS_ID INTEGER,
  INPUT_DATE TIMESTAMP, INPUT_TIME INTEGER, ROW_REMARK VARCHAR(100), OBAT_NO VARCHAR(15),
  OUT_TAX DOUBLE PRECISION, PROTECT_MONTH DOUBLE PRECISION, SCORE_AMT DOUBLE PRECISION,
  RELINK_ORDER INTEGER, ROW_AUDIT_STATE CHAR(1) = NULL)
RETURNS (ORDER_ID INTEGER)
AS
DECLARE VARIABLE ROW_NO INTEGER;
DECLARE VARIABLE B_IN_DATE TIMESTAMP;
DECLARE VARIABLE B_BILLTYPE INTEGER;
DECLARE VARIABLE B_PRICE DOUBLE PRECISION;
DECLARE VARIABLE B_BATCH VARCHAR(15);
DECLARE VARIABLE B_VALID VARCHAR(20);
DECLARE VARIABLE B_CREATE TIMESTAMP;
DECLARE VARIABLE B_FACE VARCHAR(20);
DECLARE VARIABLE B_SUPPLIER VARCHAR(12);
DECLARE VARIABLE STORED BIGINT;
BEGIN
  SELECT In_Date, iBillType_ID, Unit_Price, Batch_No, Valid_Date, Create_Date, Face_Quali, Supplier_Com
    FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND List_No = :LIST_NO AND InWare_No = :INWARE_NO
    INTO :B_IN_DATE, :B_BILLTYPE, :B_PRICE, :B_BATCH, :B_VALID, :B_CREATE, :B_FACE, :B_SUPPLIER;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_STOCK_OUT '出库批次不存在：' || COALESCE(INWARE_NO, '') || '/' || COALESCE(LIST_NO, '');
  -- The batch kind keeps the batch number and production date of the document line.
  IF (BYBATCH = 'Y') THEN
  BEGIN
    B_BATCH = BATCH_NO;
    B_CREATE = CREATE_DATE;
    OBAT_NO = NULL;
  END

  IF (RELINK_ORDER IS NOT NULL) THEN
  BEGIN
    ORDER_ID = RELINK_ORDER;
    UPDATE aOutMemo SET outList_No = :LIST_NO, OutInWare_No = :INWARE_NO, In_Date = :B_IN_DATE,
        iBillType_ID = :B_BILLTYPE, Unit_Price = :B_PRICE, Batch_No = :B_BATCH, Valid_Date = :B_VALID,
        Create_Date = :B_CREATE, Face_Quali = :B_FACE, Supplier_Com = :B_SUPPLIER, PerOut_Num = :PEROUT_NUM
      WHERE ComUnit_ID = :COMUNIT_ID AND Order_ID = :ORDER_ID AND OutBase_No = :OUTBASE_NO;
  END
  ELSE
  BEGIN
    -- The unit's row key from its counter, as P_NextKey takes it (called directly: a dynamic
    -- statement would be prepared again for every row); two stations selling at once never
    -- share one.
    STORED = NULL;
    SELECT FIRST 1 Order_ID FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID
      ORDER BY ComUnit_ID DESC, Order_ID DESC INTO :STORED;
    SELECT Counter FROM P_TakeCounter(:COMUNIT_ID, 'OutOrder', '', COALESCE(:STORED, 0)) INTO :ORDER_ID;
    -- The document's next position: the first row of its descending index, however many
    -- rows the document has already.
    ROW_NO = NULL;
    SELECT FIRST 1 RowNo FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO
      ORDER BY ComUnit_ID DESC, OutBase_No DESC, RowNo DESC INTO :ROW_NO;
    ROW_NO = COALESCE(ROW_NO, 0) + 1;
    INSERT INTO aOutMemo (ComUnit_ID, outList_No, OutInWare_No, In_Date, Material_ID, Invoice_No,
        Order_ID, PerOut_Num, PerOut_Date, OutBase_No, OutRemark, Out_UnitPrice, ClientType_ID,
        Client_ID2, Retail_Price, Out_Agio, Input_Man, Out_Name, OStorePos_ID, RowNo, Input_Date,
        Input_Time, Row_Remark, OShould_Amt, OReal_Amt, Out_Tax, OBat_No, Protect_Month, Score_Amt,
        iBillType_ID, Unit_Price, Batch_No, Valid_Date, Create_Date, Face_Quali, Supplier_Com,
        Audit_State, CardFee, InvoiceFee)
      VALUES (:COMUNIT_ID, :LIST_NO, :INWARE_NO, :B_IN_DATE, :MATERIAL_ID, :INVOICE_NO,
        :ORDER_ID, :PEROUT_NUM, :PEROUT_DATE, :OUTBASE_NO, :OUTREMARK, :OUT_UNITPRICE, :CLIENTTYPE_ID,
        :CLIENT_ID2, :RETAIL_PRICE, :OUT_AGIO, :INPUT_MAN, :OUT_NAME, :OSTOREPOS_ID, :ROW_NO, :INPUT_DATE,
        :INPUT_TIME, :ROW_REMARK, 0, 0, :OUT_TAX, :OBAT_NO, :PROTECT_MONTH, :SCORE_AMT,
        :B_BILLTYPE, :B_PRICE, :B_BATCH, :B_VALID, :B_CREATE, :B_FACE, :B_SUPPLIER,
        :ROW_AUDIT_STATE, IIF(:ROW_AUDIT_STATE IS NULL, NULL, 0), IIF(:ROW_AUDIT_STATE IS NULL, NULL, 0));
  END
END^
SET TERM ; ^
