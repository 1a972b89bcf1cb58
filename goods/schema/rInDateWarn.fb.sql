CREATE GLOBAL TEMPORARY TABLE rInDateWarn (
  Material_ID varchar(15),
  Batch_No varchar(15),
  Valid_Date varchar(20),
  Create_Date timestamp,
  In_Date timestamp,
  Owe_Num double precision,
  iwUnit_Price double precision,
  iwIn_Amt double precision
) ON COMMIT PRESERVE ROWS;
