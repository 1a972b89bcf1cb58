CREATE GLOBAL TEMPORARY TABLE rKCMemo (
  Biz_Date timestamp not null,
  Material_ID varchar(15) not null,
  Ku_Num double precision,
  Ku_Amt double precision,
  CONSTRAINT PK_rKCMemo_1 PRIMARY KEY (Biz_Date, Material_ID)
) ON COMMIT PRESERVE ROWS;
