SET TERM ^ ;
-- Inserts one supplier-receipt line.  An empty receipt number is drawn for the unit and the
-- receipt date; the row key comes from the unit's counter; a line number of 0 follows the
-- receipt's largest.  All inside the caller's transaction; returns the number used.
{{part purchase_line
  Procedure = P_aReceipt;
  Parameters = FACTION CHAR(1), COMUNIT_ID VARCHAR(15), LIST_NO INTEGER, DELIVER_DATE TIMESTAMP,
  DELIVER_ADDR VARCHAR(100), RECEIPT_NO VARCHAR(15), SUPPLIERCOM_ID VARCHAR(12), ROWNO INTEGER,
  MATERIAL_ID VARCHAR(15), IN_NUM DOUBLE PRECISION, INI_NUM DOUBLE PRECISION, UNIT_PRICE DOUBLE PRECISION,
  ROW_REMARK VARCHAR(100), TAX_RATE DOUBLE PRECISION, UNITPRICE_TAX DOUBLE PRECISION, SHOULD_AMT DOUBLE PRECISION,
  HANDLE_MAN VARCHAR(20), INPUT_MAN VARCHAR(20), INPUT_DATE TIMESTAMP, REMARK VARCHAR(200),
  RECEIPT_STATE CHAR(1), STOREPOS_ID INTEGER, INDENT_NO VARCHAR(15), RECEIPT_DATE TIMESTAMP,
  SELF_NO VARCHAR(15);
  Table = aReceipt; No = Receipt_No; Date = Receipt_Date; Numbering = P_GetMaxNo_Receipt; Kind = Receipt;
  Columns = Input_Date, Row_Remark, Receipt_State, InI_Num, InDent_No, StorePos_ID, Receipt_Date, Self_No;
  Values = :INPUT_DATE, :ROW_REMARK, COALESCE(:RECEIPT_STATE, 'N'), COALESCE(:INI_NUM, 0), :INDENT_NO, :STOREPOS_ID,
    :RECEIPT_DATE, :SELF_NO}}^
SET TERM ; ^
