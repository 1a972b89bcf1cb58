SET TERM ^ ;
-- Writes one out row of a document line on one batch, copying the batch's values; or, given
-- RELINK_ORDER, moves that saved row onto the batch with the new quantity.  A new row given
-- ROW_AUDIT_STATE is written as its document will complete it, with that audit letter and no
-- fees yet, so that completing the document leaves the month sums' triggers nothing to add.
-- BATCH_KNOWN 'Y': the caller has just read the batch and gives its values (B_*).
-- A document whose header stands in tOutMemoHead (a sale being saved) has its rows written
-- once with the header's values, the totals on its first row, and takes its row keys from the
-- pool there (taken from the counter in one step) and its positions from there, instead of
-- reading the top key and position and moving the counter row by row.
CREATE OR ALTER PROCEDURE P_AOUT_ROW (
  COMUNIT_ID VARCHAR(15), LIST_NO INTEGER, INWARE_NO VARCHAR(15), BYBATCH CHAR(1),
  BATCH_NO VARCHAR(15), CREATE_DATE TIMESTAMP, MATERIAL_ID VARCHAR(15), OUTBASE_NO VARCHAR(15),
  PEROUT_NUM DOUBLE PRECISION, INVOICE_NO VARCHAR(30), PEROUT_DATE CHAR(10), OUT_UNITPRICE DOUBLE PRECISION,
  CLIENTTYPE_ID CHAR(5), OUTREMARK VARCHAR(200), RETAIL_PRICE DOUBLE PRECISION, OUT_AGIO DOUBLE PRECISION,
  INPUT_MAN VARCHAR(20), OUT_NAME VARCHAR(20), CLIENT_ID2 VARCHAR(12), OSTOREPOS_ID INTEGER,
  INPUT_DATE TIMESTAMP, INPUT_TIME INTEGER, ROW_REMARK VARCHAR(100), OBAT_NO VARCHAR(15),
  OUT_TAX DOUBLE PRECISION, PROTECT_MONTH DOUBLE PRECISION, SCORE_AMT DOUBLE PRECISION,
  RELINK_ORDER INTEGER, ROW_AUDIT_STATE CHAR(1) = NULL, BATCH_KNOWN CHAR(1) = NULL,
  B_IN_DATE TIMESTAMP = NULL, B_BILLTYPE INTEGER = NULL, B_PRICE DOUBLE PRECISION = NULL, B_BATCH VARCHAR(15) = NULL,
  B_VALID VARCHAR(20) = NULL, B_CREATE TIMESTAMP = NULL, B_FACE VARCHAR(20) = NULL, B_SUPPLIER VARCHAR(12) = NULL)
RETURNS (ORDER_ID INTEGER)
AS
DECLARE VARIABLE ROW_NO INTEGER;
DECLARE VARIABLE STORED BIGINT;
DECLARE VARIABLE HEAD CHAR(1);
DECLARE VARIABLE H_KEYS INTEGER;
DECLARE VARIABLE H_NEXT INTEGER;
DECLARE VARIABLE H_LAST INTEGER;
BEGIN
  IF (BATCH_KNOWN IS DISTINCT FROM 'Y') THEN
  BEGIN
    SELECT In_Date, iBillType_ID, Unit_Price, Batch_No, Valid_Date, Create_Date, Face_Quali, Supplier_Com
      FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND List_No = :LIST_NO AND InWare_No = :INWARE_NO
      INTO :B_IN_DATE, :B_BILLTYPE, :B_PRICE, :B_BATCH, :B_VALID, :B_CREATE, :B_FACE, :B_SUPPLIER;
    IF (ROW_COUNT = 0) THEN
      EXCEPTION E_STOCK_OUT '出库批次不存在：' || COALESCE(INWARE_NO, '') || '/' || COALESCE(LIST_NO, '');
  END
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
    HEAD = 'N';
    H_KEYS = NULL;
    H_NEXT = NULL;
    H_LAST = NULL;
    ROW_NO = NULL;
    SELECT Row_Keys, Next_Order, Last_Order, Next_Row FROM tOutMemoHead
      WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO
      INTO :H_KEYS, :H_NEXT, :H_LAST, :ROW_NO;
    IF (ROW_COUNT > 0) THEN HEAD = 'Y';
    IF (H_NEXT IS NOT NULL AND H_NEXT <= H_LAST) THEN
      ORDER_ID = H_NEXT;
    ELSE
    BEGIN
      -- The unit's row keys from its counter, as P_NextKey takes them (called directly: a
      -- dynamic statement would be prepared again for every row); two stations selling at once
      -- never share one.  A document's pool, once taken, holds the counter row locked to the
      -- end of its transaction: it grows by the next key when its rows outnumber its lines.
      STORED = H_LAST;
      IF (STORED IS NULL) THEN
        SELECT FIRST 1 Order_ID FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID
          ORDER BY ComUnit_ID DESC, Order_ID DESC INTO :STORED;
      H_KEYS = MAXVALUE(COALESCE(H_KEYS, 1), 1);
      SELECT Counter FROM P_TakeCounter(:COMUNIT_ID, 'OutOrder', '', COALESCE(:STORED, 0), :H_KEYS) INTO :ORDER_ID;
      H_LAST = ORDER_ID + H_KEYS - 1;
    END
    IF (ROW_NO IS NULL) THEN
    BEGIN
      -- The document's next position: the first row of its descending index, however many
      -- rows the document has already.
      SELECT FIRST 1 RowNo FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO
        ORDER BY ComUnit_ID DESC, OutBase_No DESC, RowNo DESC INTO :ROW_NO;
      ROW_NO = COALESCE(ROW_NO, 0) + 1;
    END
    IF (HEAD = 'Y') THEN
      UPDATE tOutMemoHead SET Row_Keys = 1, Next_Order = :ORDER_ID + 1, Last_Order = :H_LAST, Next_Row = :ROW_NO + 1
        WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :OUTBASE_NO;
    -- Without a header the header's columns stay empty (NULL) for the document to complete.
    INSERT INTO aOutMemo (ComUnit_ID, outList_No, OutInWare_No, In_Date, Material_ID, Invoice_No,
        Order_ID, PerOut_Num, PerOut_Date, OutBase_No, OutRemark, Out_UnitPrice, ClientType_ID,
        Client_ID2, Retail_Price, Out_Agio, Input_Man, Out_Name, OStorePos_ID, RowNo, Input_Date,
        Input_Time, Row_Remark, OShould_Amt, OReal_Amt, Out_Tax, OBat_No, Protect_Month, Score_Amt,
        iBillType_ID, Unit_Price, Batch_No, Valid_Date, Create_Date, Face_Quali, Supplier_Com,
        Audit_State, CardFee, InvoiceFee,
        Car_Type, Car_No, Car_KM, Fix_No, CurState, Price_No, Pact_No, Hold_No, Input_DateTime, AmtMode_ID,
        oBizType_ID, TrafficMode_ID, Chk_Man, Keep_Man, Acc_Man, Check_Man, oBillType_ID, Co_Seller, Audit_Man,
        Audit_Date, AutoAgio_State, IS_InVoice, DrawMate_Man, MediFlow_Code, Receive_Man, Get_Days, Traffic_ToAmt,
        Client_Name, Leaguer_Card, Client_Property, Post_Addr, IDcard, Sex, Tel, Mobile, linkMan_Name, City_Name,
        Client_Prize, Individual_Integral, Product_AddCent, Enlist_AddCent, Halve_Enjoyment, Other_AddCent,
        Integral_Consume, Balance_Integral, Traffic_Fee)
      SELECT :COMUNIT_ID, :LIST_NO, :INWARE_NO, :B_IN_DATE, :MATERIAL_ID, :INVOICE_NO,
        :ORDER_ID, :PEROUT_NUM, :PEROUT_DATE, :OUTBASE_NO, :OUTREMARK, :OUT_UNITPRICE, :CLIENTTYPE_ID,
        :CLIENT_ID2, :RETAIL_PRICE, :OUT_AGIO, :INPUT_MAN, :OUT_NAME, :OSTOREPOS_ID, :ROW_NO, :INPUT_DATE,
        :INPUT_TIME, :ROW_REMARK, IIF(:ROW_NO = 1, COALESCE(h.OShould_Amt, 0), 0), IIF(:ROW_NO = 1, COALESCE(h.OReal_Amt, 0), 0),
        :OUT_TAX, :OBAT_NO, :PROTECT_MONTH, :SCORE_AMT,
        :B_BILLTYPE, :B_PRICE, :B_BATCH, :B_VALID, :B_CREATE, :B_FACE, :B_SUPPLIER,
        :ROW_AUDIT_STATE, IIF(:ROW_AUDIT_STATE IS NULL, NULL, 0), IIF(:ROW_AUDIT_STATE IS NULL, NULL, 0),
        h.Car_Type, h.Car_No, h.Car_KM, h.Fix_No, h.CurState, h.Price_No, h.Pact_No, h.Hold_No, h.Input_DateTime,
        h.AmtMode_ID, h.oBizType_ID, h.TrafficMode_ID, h.Chk_Man, h.Keep_Man, h.Acc_Man, h.Check_Man, h.oBillType_ID,
        h.Co_Seller, h.Audit_Man, h.Audit_Date, h.AutoAgio_State, h.IS_InVoice, h.DrawMate_Man, h.MediFlow_Code,
        h.Receive_Man, h.Get_Days, h.Traffic_ToAmt, h.Client_Name, h.Leaguer_Card, h.Client_Property, h.Post_Addr,
        h.IDcard, h.Sex, h.Tel, h.Mobile, h.linkMan_Name, h.City_Name,
        IIF(:ROW_NO = 1, h.Client_Prize, IIF(:HEAD = 'Y', 0, NULL)),
        IIF(:ROW_NO = 1, h.Individual_Integral, IIF(:HEAD = 'Y', 0, NULL)),
        IIF(:ROW_NO = 1, h.Product_AddCent, IIF(:HEAD = 'Y', 0, NULL)),
        IIF(:ROW_NO = 1, h.Enlist_AddCent, IIF(:HEAD = 'Y', 0, NULL)),
        IIF(:ROW_NO = 1, h.Halve_Enjoyment, IIF(:HEAD = 'Y', 0, NULL)),
        IIF(:ROW_NO = 1, h.Other_AddCent, IIF(:HEAD = 'Y', 0, NULL)),
        IIF(:ROW_NO = 1, h.Integral_Consume, IIF(:HEAD = 'Y', 0, NULL)),
        IIF(:ROW_NO = 1, h.Balance_Integral, IIF(:HEAD = 'Y', 0, NULL)),
        IIF(:ROW_NO = 1, h.Traffic_Fee, IIF(:HEAD = 'Y', 0, NULL))
      FROM RDB$DATABASE LEFT JOIN tOutMemoHead h ON h.ComUnit_ID = :COMUNIT_ID AND h.OutBase_No = :OUTBASE_NO;
  END
END^
SET TERM ; ^
