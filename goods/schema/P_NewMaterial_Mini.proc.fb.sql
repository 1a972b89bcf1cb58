SET TERM ^ ;
-- Creates a goods record from a name typed into a document, with the next quick code of the
-- prefix (the big class): prefix + six digits, numeric maximum + 1, the first prefix + "010001".
-- Codes whose last six characters are not digits are passed over.  A code another workstation
-- has just taken is skipped, so two creators never share one.
CREATE OR ALTER PROCEDURE P_NEWMATERIAL_MINI (
  MATERIAL_ID VARCHAR(15), MATERIAL_NAME VARCHAR(120), MATERIAL_BIGTYPE VARCHAR(4),
  MIDTYPE_ID VARCHAR(4), MATERIAL_TINYTYPE VARCHAR(4), MATERIAL_UNIT VARCHAR(3), COLOR_ID INTEGER,
  MATERIAL_PATTERN VARCHAR(60), USE_FLAG CHAR(1), MREMARK VARCHAR(100), COST_PRICE DOUBLE PRECISION,
  M_ABBR VARCHAR(30), LOWEST_NUM DOUBLE PRECISION, TOP_NUM DOUBLE PRECISION, CREATE_ADDR VARCHAR(60),
  BAR_NO VARCHAR(30))
RETURNS (RLTID VARCHAR(15))
AS
DECLARE VARIABLE PREFIX VARCHAR(4);
DECLARE VARIABLE NEXT_NO BIGINT;
DECLARE VARIABLE TRIES INTEGER = 0;
DECLARE VARIABLE DONE INTEGER = 0;
BEGIN
  PREFIX = TRIM(COALESCE(MATERIAL_BIGTYPE, ''));
  SELECT MAX(CAST(SUBSTRING(Material_ID FROM CHAR_LENGTH(Material_ID) - 5 FOR 6) AS BIGINT)) FROM aMaterial
    WHERE Material_ID STARTING WITH :PREFIX AND CHAR_LENGTH(Material_ID) >= CHAR_LENGTH(:PREFIX) + 6
      AND SUBSTRING(Material_ID FROM CHAR_LENGTH(Material_ID) - 5 FOR 6) SIMILAR TO '[0-9]{6}'
    INTO :NEXT_NO;
  NEXT_NO = IIF(NEXT_NO IS NULL, 10001, NEXT_NO + 1);
  WHILE (DONE = 0) DO
  BEGIN
    RLTID = PREFIX || IIF(NEXT_NO > 999999, CAST(NEXT_NO AS VARCHAR(15)), LPAD(NEXT_NO, 6, '0'));
    BEGIN
      INSERT INTO aMaterial (Material_ID, Material_Name, Material_BigType, MidType_ID, Material_TinyType,
          Material_Unit, Color_ID, Material_Pattern, Use_Flag, mRemark, Cost_Price, M_Abbr, Lowest_Num,
          Top_Num, Create_Addr, Bar_No)
        VALUES (:RLTID, :MATERIAL_NAME, :MATERIAL_BIGTYPE, :MIDTYPE_ID, :MATERIAL_TINYTYPE, :MATERIAL_UNIT,
          :COLOR_ID, :MATERIAL_PATTERN, :USE_FLAG, :MREMARK, :COST_PRICE, :M_ABBR, :LOWEST_NUM, :TOP_NUM,
          :CREATE_ADDR, :BAR_NO);
      DONE = 1;
      WHEN SQLCODE -803 DO
      BEGIN
        TRIES = TRIES + 1;
        IF (TRIES >= 100) THEN EXCEPTION;
        NEXT_NO = NEXT_NO + 1;
      END
    END
  END
  SUSPEND;
END^
SET TERM ; ^
