SET TERM ^ ;
-- The keys of TAKEN new rows of a unit's stock-in document: its number (an empty one is drawn
-- for the unit and date; the number service is reached at run time, inside the caller's
-- transaction), the first of TAKEN row keys (List_No) from the unit's counter with one update,
-- and the document's first free position (aOrder_ID).  The rows take the keys and positions
-- that follow in turn.
CREATE OR ALTER PROCEDURE P_AAUDITOR_KEYS (COMUNIT_ID VARCHAR(15), IN_DATE CHAR(10), INWARE_NO VARCHAR(15), TAKEN INTEGER)
RETURNS (CUR_NO VARCHAR(15), LIST_NO INTEGER, AORDER_ID INTEGER)
AS
DECLARE VARIABLE STORED BIGINT;
BEGIN
  CUR_NO = TRIM(COALESCE(INWARE_NO, ''));
  IF (CUR_NO = '') THEN
  BEGIN
    EXECUTE STATEMENT ('select first 1 * from P_GetMaxNo_In(?, ?)') (:COMUNIT_ID, :IN_DATE) INTO :CUR_NO;
    CUR_NO = TRIM(COALESCE(CUR_NO, ''));
    IF (CUR_NO = '') THEN
      EXCEPTION E_STOCK_OUT '入库单号为空，未能保存';
  END

  -- The unit's row keys from its counter, as P_NextKey takes one (called directly: a dynamic
  -- statement would be prepared again for every document).
  STORED = NULL;
  SELECT FIRST 1 List_No FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID
    ORDER BY ComUnit_ID DESC, List_No DESC INTO :STORED;
  SELECT Counter FROM P_TakeCounter(:COMUNIT_ID, 'InList', '', COALESCE(:STORED, 0), :TAKEN) INTO :LIST_NO;

  -- The document's next position: the first row of its descending index, however many rows
  -- the document has already.
  AORDER_ID = NULL;
  SELECT FIRST 1 aOrder_ID FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :CUR_NO
    ORDER BY ComUnit_ID DESC, InWare_No DESC, aOrder_ID DESC INTO :AORDER_ID;
  AORDER_ID = COALESCE(AORDER_ID, 0) + 1;
  SUSPEND;
END^

-- Inserts one stock-in row (one batch).  Without its row key and position it takes them
-- (P_AAUDITOR_KEYS); the rows of a document written together come with the keys taken for all
-- of them at once, in turn.
CREATE OR ALTER PROCEDURE P_AAUDITOR_I (
  COMUNIT_ID VARCHAR(15), IN_DATE CHAR(10), INWARE_NO VARCHAR(15), MATERIAL_ID VARCHAR(15),
  INVOICE_NO VARCHAR(10), IN_NUM DOUBLE PRECISION, OUT_NUM DOUBLE PRECISION,
  UNIT_PRICE DOUBLE PRECISION, TAX_RATE DOUBLE PRECISION, UNITPRICE_TAX DOUBLE PRECISION,
  SPAY_ENDDAYS INTEGER, SHOULDPAY_DATE TIMESTAMP, CHANGEPRICE_NO VARCHAR(15),
  SUPPLIER_COM VARCHAR(12), INREMARK VARCHAR(200), IN_NAME VARCHAR(20), STOREPOS_ID INTEGER,
  BATCH_NO VARCHAR(15), VALID_DATE VARCHAR(20), INPUT_MAN VARCHAR(20), INPUT_DATE TIMESTAMP,
  INPUT_TIME INTEGER, AMTMODE_ID INTEGER, CREATE_DATE TIMESTAMP, FACE_QUALI VARCHAR(20),
  CHK_CONCLU VARCHAR(20), HEADOUTBASE_NO VARCHAR(15), IBILLTYPE_ID INTEGER, IBIZTYPE_ID INTEGER,
  ROW_REMARK VARCHAR(100), CHK_MAN VARCHAR(20), KEEP_MAN VARCHAR(20), ACC_MAN VARCHAR(20),
  BUY_MAN VARCHAR(20), AUDIT_MAN VARCHAR(20), AUDIT_DATE TIMESTAMP, AUDIT_STATE CHAR(1),
  INDENT_NO VARCHAR(15), PACT_NO VARCHAR(15), RECEIPT_NO VARCHAR(15), HEAD_NO VARCHAR(15),
  PRE_RETAILPRICE DOUBLE PRECISION, PRE_JOBPRICE DOUBLE PRECISION, BACK_NUM DOUBLE PRECISION,
  LIST_NO INTEGER = NULL, AORDER_ID INTEGER = NULL)
RETURNS (CUR_NO VARCHAR(15))
AS
BEGIN
  IF (LIST_NO IS NULL OR AORDER_ID IS NULL) THEN
    SELECT CUR_NO, LIST_NO, AORDER_ID FROM P_AAUDITOR_KEYS(:COMUNIT_ID, :IN_DATE, :INWARE_NO, 1)
      INTO :CUR_NO, :LIST_NO, :AORDER_ID;
  ELSE
    CUR_NO = TRIM(COALESCE(INWARE_NO, ''));
  IF (CUR_NO = '') THEN
    EXCEPTION E_STOCK_OUT '入库单号为空，未能保存';
  INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, Invoice_No,
    In_Num, Out_Num, Back_Num, Unit_Price, Tax_Rate, UnitPrice_Tax, sPay_EndDays, ShouldPay_Date,
    ChangePrice_No, Out_Date, Supplier_Com, InRemark, In_Name, StorePos_ID, Should_Amt, Real_Amt,
    Batch_No, Valid_Date, Create_Date, Face_Quali, Chk_Conclu, Input_Man, Input_Date, Input_Time,
    AmtMode_ID, HeadOutBase_No, iBillType_ID, iBizType_ID, Row_Remark, Chk_Man, Keep_Man, Acc_Man,
    Buy_Man, Audit_Man, Audit_Date, Audit_State, InDent_No, Pact_No, Receipt_No, Head_No,
    Pre_RetailPrice, Pre_JobPrice)
  VALUES (:COMUNIT_ID, :LIST_NO, :CUR_NO, :AORDER_ID, :IN_DATE, :MATERIAL_ID, :INVOICE_NO,
    :IN_NUM, COALESCE(:OUT_NUM, 0), COALESCE(:BACK_NUM, 0), :UNIT_PRICE, :TAX_RATE, :UNITPRICE_TAX,
    :SPAY_ENDDAYS, :SHOULDPAY_DATE, :CHANGEPRICE_NO, '1900-01-01', :SUPPLIER_COM, :INREMARK, :IN_NAME,
    :STOREPOS_ID, 0, 0, :BATCH_NO, :VALID_DATE, :CREATE_DATE, :FACE_QUALI, :CHK_CONCLU, :INPUT_MAN,
    :INPUT_DATE, :INPUT_TIME, :AMTMODE_ID, :HEADOUTBASE_NO, :IBILLTYPE_ID, :IBIZTYPE_ID, :ROW_REMARK,
    :CHK_MAN, :KEEP_MAN, :ACC_MAN, :BUY_MAN, :AUDIT_MAN, :AUDIT_DATE, :AUDIT_STATE, :INDENT_NO,
    :PACT_NO, :RECEIPT_NO, :HEAD_NO, COALESCE(:PRE_RETAILPRICE, 0), :PRE_JOBPRICE);
  SUSPEND;
END^
SET TERM ; ^
