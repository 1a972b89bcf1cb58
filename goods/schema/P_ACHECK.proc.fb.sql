SET TERM ^ ;
-- Inserts one stock-check row ('A'; any other action inserts nothing).  An empty check number
-- is drawn for the unit and date; the row key comes from the unit's counter; a row number of 0
-- follows the check's largest.  All inside the caller's transaction; returns the number used.
CREATE OR ALTER PROCEDURE P_ACHECK (
  FACTION CHAR(1), COMUNIT_ID VARCHAR(15), LIST_NO INTEGER, CHK_NO VARCHAR(15), CHK_DATE CHAR(10),
  STOREPOS_ID INTEGER, CHK_MAN VARCHAR(20), INPUT_MAN VARCHAR(20), INPUT_DATE TIMESTAMP,
  REMARK VARCHAR(200), ROW_NO INTEGER, MATERIAL_ID VARCHAR(15), REMAIN_NUM DOUBLE PRECISION,
  CHK_NUM DOUBLE PRECISION, ROW_REMARK VARCHAR(100), BATCH_NO VARCHAR(15), VALID_DATE VARCHAR(20))
RETURNS (CUR_NO VARCHAR(15))
AS
DECLARE VARIABLE NEW_LIST INTEGER;
DECLARE VARIABLE NEW_ROW INTEGER;
BEGIN
  CUR_NO = TRIM(COALESCE(CHK_NO, ''));
  IF (FACTION = 'A') THEN
  BEGIN
    IF (CUR_NO = '') THEN
    BEGIN
      EXECUTE STATEMENT ('select first 1 NewNo from P_GetMaxNo_Chk(?, ?)') (:COMUNIT_ID, CAST(:CHK_DATE AS DATE))
        INTO :CUR_NO;
      CUR_NO = TRIM(COALESCE(CUR_NO, ''));
      IF (CUR_NO = '') THEN EXCEPTION E_ACHECK '执行失败！返回盘点单号为空';
    END
    EXECUTE STATEMENT ('select NewKey from P_NextKey(?, ?, ?, ?)') (:COMUNIT_ID, 'ChkList', 'aCheck', 'List_No')
      INTO :NEW_LIST;
    NEW_ROW = COALESCE(ROW_NO, 0);
    IF (NEW_ROW <= 0) THEN
    BEGIN
      SELECT MAX(Row_No) FROM aCheck WHERE ComUnit_ID = :COMUNIT_ID AND Chk_No = :CUR_NO INTO :NEW_ROW;
      NEW_ROW = COALESCE(NEW_ROW, 0) + 1;
    END
    INSERT INTO aCheck (ComUnit_ID, List_No, Chk_No, Chk_Date, StorePos_ID, Chk_Man, Input_Man, Input_Date,
      Remark, Row_No, Material_ID, Remain_Num, Chk_Num, Row_Remark, Batch_No, Valid_Date)
    VALUES (:COMUNIT_ID, :NEW_LIST, :CUR_NO, :CHK_DATE, :STOREPOS_ID, :CHK_MAN, :INPUT_MAN, :INPUT_DATE,
      :REMARK, :NEW_ROW, :MATERIAL_ID, COALESCE(:REMAIN_NUM, 0), COALESCE(:CHK_NUM, 0), :ROW_REMARK, :BATCH_NO,
      :VALID_DATE);
  END
  SUSPEND;
END^
SET TERM ; ^
