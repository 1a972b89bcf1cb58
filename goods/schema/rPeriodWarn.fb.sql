CREATE GLOBAL TEMPORARY TABLE rPeriodWarn (
  Material_ID varchar(15),
  Batch_No varchar(15),
  Valid_Date varchar(20),
  Create_Date timestamp,
  Owe_Num double precision
) ON COMMIT PRESERVE ROWS;
