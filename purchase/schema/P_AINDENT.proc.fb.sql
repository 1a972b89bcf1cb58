SET TERM ^ ;
-- Inserts one purchase-order line.  An empty order number is drawn for the unit and the order
-- date; the row key comes from the unit's counter; a line number of 0 follows the order's
-- largest.  All inside the caller's transaction; returns the number used.
{{part purchase_line
  Procedure = P_AINDENT;
  Parameters = FACTION CHAR(1), COMUNIT_ID VARCHAR(15), LIST_NO INTEGER, DELIVER_DATE TIMESTAMP,
  DELIVER_ADDR VARCHAR(100), INDENT_NO VARCHAR(15), SUPPLIERCOM_ID VARCHAR(12), ROWNO INTEGER,
  MATERIAL_ID VARCHAR(15), IN_NUM DOUBLE PRECISION, UNIT_PRICE DOUBLE PRECISION, ROW_REMARK VARCHAR(100),
  TAX_RATE DOUBLE PRECISION, UNITPRICE_TAX DOUBLE PRECISION, SHOULD_AMT DOUBLE PRECISION,
  HANDLE_MAN VARCHAR(20), INPUT_MAN VARCHAR(20), INPUT_DATE TIMESTAMP, REMARK VARCHAR(200),
  INDENT_STATE CHAR(1), INI_NUM DOUBLE PRECISION, STOREPOS_ID INTEGER, INDENT_DATE TIMESTAMP,
  SELF_NO VARCHAR(15);
  Table = aIndent; No = InDent_No; Date = InDent_Date; Numbering = P_GETMAXNO_INDENT; Kind = InDent;
  Columns = Input_Date, Row_Remark, Indent_State, InI_Num, StorePos_ID, InDent_Date, Self_No;
  Values = :INPUT_DATE, :ROW_REMARK, COALESCE(:INDENT_STATE, 'N'), COALESCE(:INI_NUM, 0), :STOREPOS_ID, :INDENT_DATE,
    :SELF_NO}}^
SET TERM ; ^
