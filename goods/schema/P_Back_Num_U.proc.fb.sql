SET TERM ^ ;
-- Books a purchase return against the batches (RID_NUM > 0), or takes a booked return back
-- (RID_NUM < 0), named batch number first.  A return larger than what the batches still
-- hold is refused unless negative stock is allowed; LEFT_NUM is what could not be booked.
-- Each update measures the batch as it stands under its own lock, whatever the isolation.
CREATE OR ALTER PROCEDURE P_BACK_NUM_U (
  COMUNIT_ID VARCHAR(15), MATERIAL_ID VARCHAR(15), STOREPOS_ID INTEGER, BATCH_NO VARCHAR(15),
  RID_NUM DOUBLE PRECISION)
RETURNS (LEFT_NUM DOUBLE PRECISION)
AS
DECLARE VARIABLE PASS INTEGER;
DECLARE VARIABLE AVAIL DOUBLE PRECISION;
DECLARE VARIABLE X DOUBLE PRECISION;
DECLARE VARIABLE LIST_NO INTEGER;
DECLARE VARIABLE INWARE_NO VARCHAR(15);
DECLARE VARIABLE PERMIT VARCHAR(20);
DECLARE VARIABLE NAME VARCHAR(200);
BEGIN
  LEFT_NUM = ABS(COALESCE(RID_NUM, 0));
  BATCH_NO = TRIM(COALESCE(BATCH_NO, ''));
  -- Pass 1: the named batch number only; pass 2: every batch of the goods.
  PASS = 1;
  IF (BATCH_NO = '') THEN PASS = 2;
  WHILE (PASS <= 2 AND LEFT_NUM > 0) DO
  BEGIN
    IF (RID_NUM > 0) THEN
      FOR SELECT In_Num - Out_Num - Back_Num, List_No, InWare_No FROM aAuditor
          WHERE ComUnit_ID = :COMUNIT_ID AND Material_ID = :MATERIAL_ID AND StorePos_ID = :STOREPOS_ID
            AND (:PASS = 2 OR Batch_No = :BATCH_NO) AND (In_Num - Back_Num) > Out_Num
          ORDER BY In_Date, List_No
          WITH LOCK
          INTO :AVAIL, :LIST_NO, :INWARE_NO
      DO
      BEGIN
        IF (LEFT_NUM > 0) THEN
        BEGIN
          X = 0;
          UPDATE aAuditor SET Back_Num = Back_Num + MINVALUE(In_Num - Out_Num - Back_Num, :LEFT_NUM)
            WHERE ComUnit_ID = :COMUNIT_ID AND List_No = :LIST_NO AND InWare_No = :INWARE_NO
              AND (In_Num - Back_Num) > Out_Num
            RETURNING MINVALUE(OLD.In_Num - OLD.Out_Num - OLD.Back_Num, :LEFT_NUM) INTO :X;
          LEFT_NUM = LEFT_NUM - COALESCE(X, 0);
        END
      END
    ELSE
      FOR SELECT Back_Num, List_No, InWare_No FROM aAuditor
          WHERE ComUnit_ID = :COMUNIT_ID AND Material_ID = :MATERIAL_ID AND StorePos_ID = :STOREPOS_ID
            AND (:PASS = 2 OR Batch_No = :BATCH_NO) AND Back_Num > 0
          ORDER BY List_No DESC
          WITH LOCK
          INTO :AVAIL, :LIST_NO, :INWARE_NO
      DO
      BEGIN
        IF (LEFT_NUM > 0) THEN
        BEGIN
          X = 0;
          UPDATE aAuditor SET Back_Num = Back_Num - MINVALUE(Back_Num, :LEFT_NUM)
            WHERE ComUnit_ID = :COMUNIT_ID AND List_No = :LIST_NO AND InWare_No = :INWARE_NO AND Back_Num > 0
            RETURNING MINVALUE(OLD.Back_Num, :LEFT_NUM) INTO :X;
          LEFT_NUM = LEFT_NUM - COALESCE(X, 0);
        END
      END
    PASS = PASS + 1;
  END

  IF (RID_NUM > 0 AND LEFT_NUM > 0.0000001) THEN
  BEGIN
    PERMIT = NULL;
    SELECT FIRST 1 Para_Name FROM sPaEx WHERE UPPER(Para_ID) = 'PERMITOUT' INTO :PERMIT;
    IF (COALESCE(PERMIT, '') <> 'Y') THEN
    BEGIN
      SELECT FIRST 1 TRIM(COALESCE(Material_Name, '')) || ' ' || TRIM(COALESCE(Material_Pattern, ''))
        FROM aMaterial WHERE Material_ID = :MATERIAL_ID INTO :NAME;
      EXCEPTION E_STOCK_OUT COALESCE(NAME, MATERIAL_ID) || ' 可退库存不足，还有 ' ||
        IIF(LEFT_NUM = CAST(LEFT_NUM AS BIGINT), CAST(CAST(LEFT_NUM AS BIGINT) AS VARCHAR(20)),
            CAST(CAST(LEFT_NUM AS NUMERIC(18, 4)) AS VARCHAR(20))) || ' 未能退货！';
    END
  END
  SUSPEND;
END^
SET TERM ; ^
