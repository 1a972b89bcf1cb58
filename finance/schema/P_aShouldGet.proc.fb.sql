SET TERM ^ ;
-- Adds ('A') or changes ('E') one receivable row.  A new row takes its GetOrder_ID from the
-- unit's key counter, whatever the caller passed; a change leaves who entered the row, when,
-- for which document and by which receipt as they were.
CREATE OR ALTER PROCEDURE P_ASHOULDGET (
  FACTION CHAR(1), COMUNIT_ID VARCHAR(15), GETORDER_ID INTEGER, GET_COMNAME VARCHAR(80), GETCHEQUE_NO VARCHAR(15),
  SGET_DATE TIMESTAMP, SGET_AMT DOUBLE PRECISION, GETREMARK VARCHAR(200), EARNTYPE_ID INTEGER,
  SREAL_AMT DOUBLE PRECISION, HANDLEMAN VARCHAR(20), INPUT_MAN VARCHAR(20), INPUT_DATE TIMESTAMP,
  OUTLISTNO VARCHAR(15), RID_AMT DOUBLE PRECISION, RIDMARK CHAR(1), COMENO INTEGER, CS_SELLER VARCHAR(10))
AS
BEGIN
  IF (FACTION = 'A') THEN
  BEGIN
    -- Called by text: the key procedures may be made after this one.
    EXECUTE STATEMENT ('select NewKey from P_NextKey(?, ''GetOrder'', ''aShouldGet'', ''GetOrder_ID'')') (:COMUNIT_ID)
      INTO :GETORDER_ID;
    INSERT INTO aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, GetCheQue_No, sGet_Date, sGet_Amt, GetRemark,
        EarnType_ID, sReal_Amt, HandleMan, Input_Man, Input_Date, OutListNo, Rid_Amt, RidMark, ComeNo, Cs_Seller)
      VALUES (:COMUNIT_ID, :GETORDER_ID, :GET_COMNAME, :GETCHEQUE_NO, :SGET_DATE, :SGET_AMT, :GETREMARK,
        :EARNTYPE_ID, :SREAL_AMT, :HANDLEMAN, :INPUT_MAN, :INPUT_DATE, :OUTLISTNO, :RID_AMT, :RIDMARK, :COMENO,
        :CS_SELLER);
  END
  ELSE IF (FACTION = 'E') THEN
    UPDATE aShouldGet SET sGet_Date = :SGET_DATE, sGet_Amt = :SGET_AMT, RidMark = :RIDMARK, Rid_Amt = :RID_AMT,
        GetRemark = :GETREMARK, Get_ComName = :GET_COMNAME, GetCheQue_No = :GETCHEQUE_NO,
        EarnType_ID = :EARNTYPE_ID, sReal_Amt = :SREAL_AMT, HandleMan = :HANDLEMAN, Cs_Seller = :CS_SELLER
      WHERE ComUnit_ID = :COMUNIT_ID AND GetOrder_ID = :GETORDER_ID;
END^
SET TERM ; ^
