SET TERM ^ ;
-- Takes a positive quantity of a goods item out of its batches in a warehouse, oldest first,
-- one out row per batch.  The batches that still hold stock are walked in that order on their
-- own index (IDX_AAUDITOR_FIFO, whose expression the walk repeats), from the oldest on: used-up
-- batches cost nothing, and neither do the batches after the ones the line needs.  Each batch
-- is taken by an update that carries its own condition and measures the remainder as the row
-- stands under the update's lock: whatever the isolation of the transaction, a batch that another workstation
-- has emptied meanwhile gives nothing and the walk goes on to the next one.  A shortage is
-- refused (REFUSE 'Y'), or lands on SHORT_LIST/SHORT_INWARE, else on the newest batch (a zero
-- batch when the warehouse has none).
-- In the batch kind a batch stored without a number (NULL) has the empty number.
-- TAKE 'N' writes the out rows without raising Out_Num (out documents under audit).
-- EXCL_*: a batch left out of the walk; GROW_ORDER: a saved row that takes the shortage when
-- it stands on the shortage batch; RELINK_ORDER: a saved row reused for the first batch;
-- ROW_AUDIT_STATE: the new rows' audit letter (P_AOUT_ROW).
CREATE OR ALTER PROCEDURE P_AOUT_TAKE (
  COMUNIT_ID VARCHAR(15), MATERIAL_ID VARCHAR(15), STOREPOS_ID INTEGER, BYBATCH CHAR(1),
  BATCH_NO VARCHAR(15), CREATE_DATE TIMESTAMP, NEED_INAUDIT CHAR(1), SUMOUT_NUM DOUBLE PRECISION,
  TAKE CHAR(1), REFUSE CHAR(1), REFUSE_TEXT VARCHAR(60), EXCL_LIST INTEGER, EXCL_INWARE VARCHAR(15),
  SHORT_LIST INTEGER, SHORT_INWARE VARCHAR(15), GROW_ORDER INTEGER, RELINK_ORDER INTEGER,
  OUTBASE_NO VARCHAR(15), INVOICE_NO VARCHAR(30), PEROUT_DATE CHAR(10), OUT_UNITPRICE DOUBLE PRECISION,
  CLIENTTYPE_ID CHAR(5), OUTREMARK VARCHAR(200), RETAIL_PRICE DOUBLE PRECISION, OUT_AGIO DOUBLE PRECISION,
  INPUT_MAN VARCHAR(20), OUT_NAME VARCHAR(20), CLIENT_ID2 VARCHAR(12), OSTOREPOS_ID INTEGER,
  INPUT_DATE TIMESTAMP, INPUT_TIME INTEGER, ROW_REMARK VARCHAR(100), OBAT_NO VARCHAR(15),
  OUT_TAX DOUBLE PRECISION, PROTECT_MONTH DOUBLE PRECISION, SCORE_AMT DOUBLE PRECISION,
  ROW_AUDIT_STATE CHAR(1) = NULL)
AS
DECLARE VARIABLE REMAIN DOUBLE PRECISION;
DECLARE VARIABLE AVAIL DOUBLE PRECISION;
DECLARE VARIABLE CUR DOUBLE PRECISION;
DECLARE VARIABLE B_LIST INTEGER;
DECLARE VARIABLE B_INWARE VARCHAR(15);
DECLARE VARIABLE FIRST_ORDER INTEGER;
DECLARE VARIABLE ROW_ORDER INTEGER;
DECLARE VARIABLE NAME VARCHAR(250);
DECLARE VARIABLE LIVE_OF VARCHAR(80);
DECLARE VARIABLE B_IN_DATE TIMESTAMP;
DECLARE VARIABLE B_BILLTYPE INTEGER;
DECLARE VARIABLE B_PRICE DOUBLE PRECISION;
DECLARE VARIABLE B_BATCH VARCHAR(15);
DECLARE VARIABLE B_VALID VARCHAR(20);
DECLARE VARIABLE B_CREATE TIMESTAMP;
DECLARE VARIABLE B_FACE VARCHAR(20);
DECLARE VARIABLE B_SUPPLIER VARCHAR(12);
BEGIN
  REMAIN = SUMOUT_NUM;
  -- The first out row this call writes: the line's rows are the ones from there on.
  FIRST_ORDER = NULL;
  LIVE_OF = TRIM(TRAILING FROM COMUNIT_ID) || '|' || TRIM(TRAILING FROM MATERIAL_ID) || '|' || STOREPOS_ID || '|';

  -- The batch's own values come with it, for its out row.
  FOR SELECT In_Num - Out_Num - Back_Num, List_No, InWare_No, In_Date, iBillType_ID, Unit_Price, Batch_No,
        Valid_Date, Create_Date, Face_Quali, Supplier_Com FROM aAuditor
      WHERE IIF(In_Num - Back_Num > Out_Num, TRIM(TRAILING FROM ComUnit_ID) || '|' || TRIM(TRAILING FROM Material_ID)
        || '|' || StorePos_ID || '|' || IIF(In_Date IS NULL, '-', LPAD(DATEDIFF(MILLISECOND FROM TIMESTAMP
        '0001-01-01 00:00' TO In_Date), 17, '0')) || LPAD(List_No + 2147483648, 10, '0'), NULL) STARTING WITH :LIVE_OF
        AND Material_ID = :MATERIAL_ID AND ComUnit_ID = :COMUNIT_ID AND StorePos_ID = :STOREPOS_ID
        AND (:BYBATCH <> 'Y' OR COALESCE(Batch_No, '') = COALESCE(:BATCH_NO, ''))
        AND (:NEED_INAUDIT <> 'Y' OR Audit_State = 'V')
        AND (:EXCL_LIST IS NULL OR List_No <> :EXCL_LIST OR InWare_No <> :EXCL_INWARE)
      PLAN (AAUDITOR ORDER IDX_AAUDITOR_FIFO INDEX (IDX_AAUDITOR_FIFO))
      ORDER BY IIF(In_Num - Back_Num > Out_Num, TRIM(TRAILING FROM ComUnit_ID) || '|' || TRIM(TRAILING FROM Material_ID)
        || '|' || StorePos_ID || '|' || IIF(In_Date IS NULL, '-', LPAD(DATEDIFF(MILLISECOND FROM TIMESTAMP
        '0001-01-01 00:00' TO In_Date), 17, '0')) || LPAD(List_No + 2147483648, 10, '0'), NULL)
      INTO :AVAIL, :B_LIST, :B_INWARE, :B_IN_DATE, :B_BILLTYPE, :B_PRICE, :B_BATCH, :B_VALID, :B_CREATE, :B_FACE,
        :B_SUPPLIER
  DO
  BEGIN
    IF (REMAIN <= 0) THEN LEAVE;
    CUR = MINVALUE(AVAIL, REMAIN);
    IF (TAKE = 'Y') THEN
    BEGIN
      CUR = NULL;
      UPDATE aAuditor SET Out_Num = Out_Num + MINVALUE(In_Num - Back_Num - Out_Num, :REMAIN), Out_Date = :PEROUT_DATE
        WHERE ComUnit_ID = :COMUNIT_ID AND List_No = :B_LIST AND InWare_No = :B_INWARE AND In_Num - Back_Num > Out_Num
        RETURNING MINVALUE(OLD.In_Num - OLD.Back_Num - OLD.Out_Num, :REMAIN), In_Date, iBillType_ID, Unit_Price, Batch_No,
          Valid_Date, Create_Date, Face_Quali, Supplier_Com
        INTO :CUR, :B_IN_DATE, :B_BILLTYPE, :B_PRICE, :B_BATCH, :B_VALID, :B_CREATE, :B_FACE, :B_SUPPLIER;
    END
    IF (CUR IS NOT NULL) THEN
    BEGIN
      EXECUTE PROCEDURE P_AOUT_ROW(:COMUNIT_ID, :B_LIST, :B_INWARE, :BYBATCH, :BATCH_NO, :CREATE_DATE,
          :MATERIAL_ID, :OUTBASE_NO, :CUR, :INVOICE_NO, :PEROUT_DATE, :OUT_UNITPRICE, :CLIENTTYPE_ID, :OUTREMARK, :RETAIL_PRICE,
            :OUT_AGIO, :INPUT_MAN, :OUT_NAME, :CLIENT_ID2, :OSTOREPOS_ID, :INPUT_DATE, :INPUT_TIME, :ROW_REMARK,
            :OBAT_NO, :OUT_TAX, :PROTECT_MONTH, :SCORE_AMT, :RELINK_ORDER, :ROW_AUDIT_STATE, 'Y', :B_IN_DATE,
            :B_BILLTYPE, :B_PRICE, :B_BATCH, :B_VALID, :B_CREATE, :B_FACE, :B_SUPPLIER)
        RETURNING_VALUES :ROW_ORDER;
      IF (RELINK_ORDER IS NULL) THEN FIRST_ORDER = COALESCE(FIRST_ORDER, ROW_ORDER);
      RELINK_ORDER = NULL;
      REMAIN = REMAIN - CUR;
    END
  END

  IF (REMAIN > 0.0000001) THEN
  BEGIN
    IF (TAKE = 'Y' AND REFUSE = 'Y') THEN
    BEGIN
      SELECT FIRST 1 TRIM(COALESCE(Material_Name, '')) || ' ' || TRIM(COALESCE(Material_Pattern, ''))
        FROM aMaterial WHERE Material_ID = :MATERIAL_ID INTO :NAME;
      NAME = COALESCE(NAME, MATERIAL_ID);
      IF (BYBATCH = 'Y') THEN NAME = '批号为：' || COALESCE(BATCH_NO, '') || '的' || NAME;
      EXCEPTION E_STOCK_OUT NAME || REFUSE_TEXT;
    END
    IF (SHORT_LIST IS NULL) THEN
      SELECT LIST_NO, INWARE_NO FROM P_AOUT_NEWEST(:COMUNIT_ID, :MATERIAL_ID, :STOREPOS_ID, :BYBATCH,
          :BATCH_NO, :CREATE_DATE, :PEROUT_DATE, :INPUT_MAN, :INPUT_DATE, :INPUT_TIME)
        INTO :SHORT_LIST, :SHORT_INWARE;
    IF (TAKE = 'Y') THEN
      UPDATE aAuditor SET Out_Num = Out_Num + :REMAIN, Out_Date = :PEROUT_DATE
        WHERE ComUnit_ID = :COMUNIT_ID AND List_No = :SHORT_LIST AND InWare_No = :SHORT_INWARE;
    -- The line's own row on that batch grows; otherwise it gets a row there.
    ROW_ORDER = NULL;
    SELECT FIRST 1 Order_ID FROM aOutMemo
      WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO AND Material_ID = :MATERIAL_ID
        AND outList_No = :SHORT_LIST AND OutInWare_No = :SHORT_INWARE
        AND (Order_ID >= :FIRST_ORDER OR Order_ID = :GROW_ORDER)
      ORDER BY Order_ID DESC INTO :ROW_ORDER;
    IF (ROW_ORDER IS NOT NULL AND RELINK_ORDER IS NULL) THEN
      UPDATE aOutMemo SET PerOut_Num = PerOut_Num + :REMAIN
        WHERE ComUnit_ID = :COMUNIT_ID AND Order_ID = :ROW_ORDER AND OutBase_No = :OUTBASE_NO;
    ELSE
      EXECUTE PROCEDURE P_AOUT_ROW(:COMUNIT_ID, :SHORT_LIST, :SHORT_INWARE, :BYBATCH, :BATCH_NO,
          :CREATE_DATE, :MATERIAL_ID, :OUTBASE_NO, :REMAIN, :INVOICE_NO, :PEROUT_DATE, :OUT_UNITPRICE, :CLIENTTYPE_ID, :OUTREMARK, :RETAIL_PRICE,
          :OUT_AGIO, :INPUT_MAN, :OUT_NAME, :CLIENT_ID2, :OSTOREPOS_ID, :INPUT_DATE, :INPUT_TIME, :ROW_REMARK,
          :OBAT_NO, :OUT_TAX, :PROTECT_MONTH, :SCORE_AMT, :RELINK_ORDER, :ROW_AUDIT_STATE)
        RETURNING_VALUES :ROW_ORDER;
  END
END^
SET TERM ; ^
