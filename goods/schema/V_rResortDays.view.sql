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
  J1.MaterialBigType_Name,
  J2.MidType_Name,
  J3.MaterialTinyType_Name
from rResortDays a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialBigType J1 on m.Material_BigType = J1.MaterialBigType_ID
  left join cMidType J2 on m.Material_BigType=J2.MaterialBigType_ID and m.MidType_ID=J2.MidType_ID
  left join cMaterialTinyType J3 on m.Material_BigType=J3.MaterialBigType_ID and m.MidType_ID=J3.MidType_ID and m.Material_TinyType = J3.MaterialTinyType_ID
  left join aStorePos J4 on a.StorePos_ID = J4.StorePos_ID and J4.ComUnit_ID = a.ComUnit_ID
  left join cSupplierCom J5 on a.SupplierCom_ID = J5.SupplierCom_ID and J5.ComUnit_ID = a.ComUnit_ID
;
