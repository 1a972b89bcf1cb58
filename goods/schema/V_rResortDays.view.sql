CREATE VIEW V_rResortDays (
  ComUnit_ID,
  RDList_No,
  RDInWare_No,
  StorePos_Name,
  Material_ID,
  Material_Name,
  Material_Pattern,
  Remain_Num,
  SupplierCom_ID,
  SupplierCom_Name,
  In_Date,
  Resort_Days,
  Batch_No,
  Valid_Date,
  Create_Date,
  MaterialBigType_Name,
  MidType_Name,
  MaterialTinyType_Name
) AS
select a.ComUnit_ID,
  a.RDList_No,
  a.RDInWare_No,
  J4.StorePos_Name,
  a.Material_ID,
  m.Material_Name,
  m.Material_Pattern,
  a.Remain_Num,
  a.SupplierCom_ID,
  J5.SupplierCom_Name,
  a.In_Date,
  a.Resort_Days,
  a.Batch_No,
  a.Valid_Date,
  a.Create_Date,
  n.MaterialBigType_Name,
  n.MidType_Name,
  n.MaterialTinyType_Name
from rResortDays a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join V_aMateClass n on n.Material_ID = a.Material_ID
  left join aStorePos J4 on a.StorePos_ID = J4.StorePos_ID and J4.ComUnit_ID = a.ComUnit_ID
  left join cSupplierCom J5 on a.SupplierCom_ID = J5.SupplierCom_ID and J5.ComUnit_ID = a.ComUnit_ID
;
