SET TERM ^ ;
-- A stock-in taking goods from a purchase order (type 1) raises the received quantity of the
-- order's lines of that goods and warehouse ('A', 'V': by RNUM; 'E': by RNUM less what the
-- stock-in rows of that goods, warehouse and order held) and recomputes the order's state.
-- The other paper types belong to documents not kept here and are refused.
CREATE OR ALTER PROCEDURE P_UPDATEPAPERNOSTATE (
  PAPER_TYPE INTEGER, FACTION CHAR(1), COMUNIT_ID VARCHAR(15), PAPER_NO VARCHAR(15), RNUM INTEGER,
  STOREPOS_ID INTEGER, MATERIAL_ID VARCHAR(15), MASTER_NO VARCHAR(15))
AS
DECLARE VARIABLE OLD_NUM DOUBLE PRECISION;
DECLARE VARIABLE RECEIVED DOUBLE PRECISION;
BEGIN
  IF (PAPER_TYPE <> 1) THEN EXCEPTION E_INDENT '不支持的单据类型 ' || PAPER_TYPE;
  OLD_NUM = 0;
  IF (FACTION = 'E') THEN
    SELECT COALESCE(SUM(In_Num), 0) FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND InDent_No = :PAPER_NO
      AND Material_ID = :MATERIAL_ID AND StorePos_ID = :STOREPOS_ID INTO :OLD_NUM;
  IF (FACTION IN ('A', 'V', 'E')) THEN
    UPDATE aIndent SET InI_Num = COALESCE(InI_Num, 0) + :RNUM - :OLD_NUM
      WHERE ComUnit_ID = :COMUNIT_ID AND InDent_No = :PAPER_NO AND Material_ID = :MATERIAL_ID
        AND StorePos_ID = :STOREPOS_ID;
  EXECUTE PROCEDURE P_AINDENT_STATE('I', :COMUNIT_ID, :PAPER_NO, 0);
  SELECT SUM(InI_Num) FROM aIndent WHERE ComUnit_ID = :COMUNIT_ID AND InDent_No = :PAPER_NO INTO :RECEIVED;
  IF (RECEIVED = 0) THEN
    UPDATE aAuditor SET InDent_No = '' WHERE ComUnit_ID = :COMUNIT_ID AND InWare_No = :MASTER_NO;
END^
SET TERM ; ^
