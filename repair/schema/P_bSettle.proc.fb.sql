SET TERM ^ ;
-- Adds ('A') or changes ('E') one settlement row, for the sales-out save that follows a
-- requisition with its settlement.  The settlement's receivable follows its new total, and its
-- row 1 takes the amounts of the sales-out header row.
CREATE OR ALTER PROCEDURE P_bSettle (
  FACTION CHAR(1), COMUNIT_ID VARCHAR(15), SETTLE_NO VARCHAR(15), ROWNO INTEGER, MATERIAL_ID VARCHAR(15),
  SETTLE_NUM DOUBLE PRECISION, UNITPRICE DOUBLE PRECISION, ROW_REMARK VARCHAR(100), INPUT_MAN VARCHAR(20),
  INPUT_DATE TIMESTAMP, WORK_PRICE DOUBLE PRECISION, ORDER_ID INTEGER, RETAIL_PRICE DOUBLE PRECISION,
  OUT_AGIO DOUBLE PRECISION, WORK_TIME DOUBLE PRECISION, FIX_MAN VARCHAR(20), FIX_PER DOUBLE PRECISION,
  CLIENT_ID VARCHAR(12), STOREPOS_ID INTEGER, SETTLE_SIGNMAN VARCHAR(20), SETTLE_REMARK VARCHAR(300),
  OUTFAC_CHKMAN VARCHAR(20), SETTLE_CASHMAN VARCHAR(20), FIX_NO VARCHAR(15), CAR_TYPE VARCHAR(20),
  CAR_NO VARCHAR(15), CAR_KM DOUBLE PRECISION, WORK_MAN VARCHAR(20), SETTLE_DATE TIMESTAMP, AMTMODE_ID INTEGER,
  OSHOULD_AMT DOUBLE PRECISION, OREAL_AMT DOUBLE PRECISION)
AS
DECLARE VARIABLE NEW_ROW INTEGER;
DECLARE VARIABLE C_NAME VARCHAR(80);
DECLARE VARIABLE C_CARD VARCHAR(20);
DECLARE VARIABLE C_TYPE VARCHAR(20);
DECLARE VARIABLE TOTAL DOUBLE PRECISION;
DECLARE VARIABLE FIRST_GET INTEGER;
DECLARE VARIABLE GET_ID BIGINT;
DECLARE VARIABLE HEAD_SHOULD DOUBLE PRECISION;
DECLARE VARIABLE HEAD_REAL DOUBLE PRECISION;
BEGIN
  IF (FACTION = 'A') THEN
  BEGIN
    NEW_ROW = ROWNO;
    IF (NEW_ROW = -1) THEN
      SELECT COALESCE(MAX(RowNo), 0) + 1 FROM bSettle WHERE ComUnit_ID = :COMUNIT_ID AND Settle_No = :SETTLE_NO
        INTO :NEW_ROW;
    SELECT FIRST 1 c.Client_Name, c.Leaguer_Card, t.ClientType_Name
      FROM aClient c LEFT JOIN cClientType t ON t.ClientType_ID = c.ClientType_ID
      WHERE c.Client_ID = :CLIENT_ID AND c.ComUnit_ID = :COMUNIT_ID
      INTO :C_NAME, :C_CARD, :C_TYPE;
    INSERT INTO bSettle (ComUnit_ID, Settle_No, RowNo, Material_ID, Settle_Num, UnitPrice, Row_Remark, Input_Man,
        Input_Date, Work_Price, Order_ID, Retail_Price, Out_Agio, Work_Time, Fix_Man, Fix_Per, Client_ID,
        StorePos_ID, Settle_SignMan, Settle_Remark, OutFac_ChkMan, Settle_CashMan, Fix_No, Car_Type, Car_No,
        Car_KM, Work_Man, Settle_Date, AmtMode_ID, OShould_Amt, OReal_Amt, Client_Name, Leaguer_Card,
        ClientType_Name)
      VALUES (:COMUNIT_ID, :SETTLE_NO, :NEW_ROW, :MATERIAL_ID, :SETTLE_NUM, :UNITPRICE, :ROW_REMARK, :INPUT_MAN,
        :INPUT_DATE, :WORK_PRICE, :ORDER_ID, :RETAIL_PRICE, :OUT_AGIO, :WORK_TIME, :FIX_MAN, :FIX_PER, :CLIENT_ID,
        :STOREPOS_ID, :SETTLE_SIGNMAN, :SETTLE_REMARK, :OUTFAC_CHKMAN, :SETTLE_CASHMAN, :FIX_NO, :CAR_TYPE, :CAR_NO,
        :CAR_KM, :WORK_MAN, :SETTLE_DATE, :AMTMODE_ID, :OSHOULD_AMT, :OREAL_AMT, :C_NAME, :C_CARD, :C_TYPE);
  END
  ELSE IF (FACTION = 'E') THEN
    UPDATE bSettle SET Settle_Num = :SETTLE_NUM, UnitPrice = :UNITPRICE, Row_Remark = :ROW_REMARK,
        Client_ID = :CLIENT_ID, StorePos_ID = :STOREPOS_ID, Settle_SignMan = :SETTLE_SIGNMAN,
        Settle_Remark = :SETTLE_REMARK, OutFac_ChkMan = :OUTFAC_CHKMAN, Settle_CashMan = :SETTLE_CASHMAN,
        Fix_No = :FIX_NO, Car_Type = :CAR_TYPE, Car_No = :CAR_NO, Car_KM = :CAR_KM, AmtMode_ID = :AMTMODE_ID
      WHERE ComUnit_ID = :COMUNIT_ID AND Settle_No = :SETTLE_NO AND Material_ID = :MATERIAL_ID;

  SELECT COALESCE(SUM(Settle_Num * UnitPrice), 0) FROM bSettle
    WHERE ComUnit_ID = :COMUNIT_ID AND Settle_No = :SETTLE_NO INTO :TOTAL;
  FIRST_GET = NULL;
  SELECT MIN(GetOrder_ID) FROM aShouldGet
    WHERE ComUnit_ID = :COMUNIT_ID AND OutListNo = :SETTLE_NO AND EarnType_ID = 1 INTO :FIRST_GET;
  IF (FIRST_GET IS NULL) THEN
  BEGIN
    EXECUTE STATEMENT ('select NewKey from P_NextKey(?, ?, ?, ?)') (COMUNIT_ID, 'GetOrder', 'aShouldGet', 'GetOrder_ID')
      INTO :GET_ID;
    INSERT INTO aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, GetCheQue_No, sGet_Date, sGet_Amt, GetRemark,
        EarnType_ID, sReal_Amt, HandleMan, Input_Man, Input_Date, OutListNo, RidMark, Rid_Amt, Cs_Seller)
      VALUES (:COMUNIT_ID, :GET_ID, :CLIENT_ID, '', :INPUT_DATE, :TOTAL, '', 1, :TOTAL, :INPUT_MAN, :INPUT_MAN,
        :INPUT_DATE, :SETTLE_NO, 'N', 0, :INPUT_MAN);
  END
  ELSE
    -- A changed settlement owes its new total.
    UPDATE aShouldGet SET sGet_Amt = :TOTAL WHERE ComUnit_ID = :COMUNIT_ID AND GetOrder_ID = :FIRST_GET;

  HEAD_SHOULD = NULL;
  SELECT FIRST 1 OShould_Amt, OReal_Amt FROM aOutMemo
    WHERE ComUnit_ID = :COMUNIT_ID AND OutBase_No = :SETTLE_NO AND RowNo = 1 INTO :HEAD_SHOULD, :HEAD_REAL;
  UPDATE bSettle SET OShould_Amt = :HEAD_SHOULD, OReal_Amt = :HEAD_REAL
    WHERE ComUnit_ID = :COMUNIT_ID AND Settle_No = :SETTLE_NO AND RowNo = 1;
END^
SET TERM ; ^
