CREATE GLOBAL TEMPORARY TABLE rKCMonth (
  Material_ID varchar(15) not null,
  Ku_Num1 double precision,
  Ku_Num2 double precision,
  Ku_Num3 double precision,
  Ku_Num4 double precision,
  Ku_Num5 double precision,
  Ku_Num6 double precision,
  Ku_Num7 double precision,
  Ku_Num8 double precision,
  Ku_Num9 double precision,
  Ku_Num10 double precision,
  Ku_Num11 double precision,
  Ku_Num12 double precision
) ON COMMIT PRESERVE ROWS;
