CREATE GLOBAL TEMPORARY TABLE rKCHis (
  Material_ID varchar(15) not null,
  Ku_Num1 double precision,
  Ku_Num2 double precision,
  Ku_Num3 double precision
) ON COMMIT PRESERVE ROWS;
