CREATE GLOBAL TEMPORARY TABLE rResortDays (
  ComUnit_ID varchar(15),
  Material_ID varchar(15),
  StorePos_ID int,
  SupplierCom_ID varchar(12),
  Batch_No varchar(15),
  Valid_Date varchar(20),
  Create_Date timestamp,
  In_Date timestamp,
  Remain_Num double precision,
  Resort_Days int,
  RDList_No int,
  RDInWare_No varchar(15)
) ON COMMIT PRESERVE ROWS;
