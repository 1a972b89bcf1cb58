CREATE GLOBAL TEMPORARY TABLE rUnSalableWarn (
  In_Date timestamp,
  SupplierCom_ID varchar(12),
  Material_ID varchar(15),
  Batch_No varchar(15),
  Valid_Date varchar(20),
  Create_Date timestamp,
  Remain_Num double precision,
  Sale_Num double precision,
  Sale_Percent double precision,
  StorePos_ID int
) ON COMMIT PRESERVE ROWS;
