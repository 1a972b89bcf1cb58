-- Inserts one line of a purchase order or a supplier receipt.  An empty document number is
-- drawn for the unit and the document's date; the row key comes from the unit's counter; a
-- line number of 0 follows the document's largest.  All inside the caller's transaction;
-- returns the number used.  Each procedure fills in:
--   Procedure   its name
--   Parameters  its parameters, in the order its callers pass them
--   Table       the document's lines
--   No, Date    the document's number and date columns (the parameters are named after them)
--   Numbering   the procedure that draws the next number
--   Kind        the kind the row keys are counted under
--   Columns, Values  the columns and values of the row after the shared ones
CREATE OR ALTER PROCEDURE {{Procedure}} (
  {{Parameters}})
RETURNS (RLTNO VARCHAR(15))
AS
DECLARE VARIABLE NEW_LIST INTEGER;
DECLARE VARIABLE NEW_ROW INTEGER;
BEGIN
  IF (FACTION <> 'A') THEN EXIT;
  RLTNO = TRIM(COALESCE({{upper No}}, ''));
  IF (RLTNO = '') THEN
  BEGIN
    EXECUTE STATEMENT ('select first 1 NewNo from {{Numbering}}(?, ?)') (:COMUNIT_ID, CAST(:{{upper Date}} AS DATE))
      INTO :RLTNO;
    RLTNO = TRIM(COALESCE(RLTNO, ''));
    IF (RLTNO = '') THEN EXCEPTION E_INDENT '执行失败！返回单据号为空';
  END
  EXECUTE STATEMENT ('select NewKey from P_NextKey(?, ?, ?, ?)') (:COMUNIT_ID, '{{Kind}}', '{{Table}}', 'List_No')
    INTO :NEW_LIST;
  NEW_ROW = COALESCE(ROWNO, 0);
  IF (NEW_ROW <= 0) THEN
  BEGIN
    SELECT MAX(RowNo) FROM {{Table}} WHERE ComUnit_ID = :COMUNIT_ID AND {{No}} = :RLTNO INTO :NEW_ROW;
    NEW_ROW = COALESCE(NEW_ROW, 0) + 1;
  END
  INSERT INTO {{Table}} (ComUnit_ID, List_No, Deliver_Date, Material_ID, RowNo, {{No}}, In_Num, Unit_Price,
    Tax_Rate, UnitPrice_Tax, SupplierCom_ID, Deliver_Addr, Remark, Input_Man, Handle_Man, Should_Amt,
    {{Columns}})
  VALUES (:COMUNIT_ID, :NEW_LIST, :DELIVER_DATE, :MATERIAL_ID, :NEW_ROW, :RLTNO, :IN_NUM, :UNIT_PRICE,
    :TAX_RATE, :UNITPRICE_TAX, :SUPPLIERCOM_ID, :DELIVER_ADDR, :REMARK, :INPUT_MAN, :HANDLE_MAN, :SHOULD_AMT,
    {{Values}});
  SUSPEND;
END
