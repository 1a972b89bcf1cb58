CREATE VIEW V_gMediCare (
  ComUnit_ID,
  StorePos_ID,
  StorePos_Name,
  ListNo,
  Care_No,
  Care_Date,
  RowNo,
  Material_ID,
  Batch_No,
  Valid_Date,
  Care_Num,
  Face_Quali,
  Other_Quali,
  Do_Desc,
  Care_Man,
  Check_Man,
  Input_Date,
  Row_Remark,
  Remark,
  Gen_Name,
  Material_Name,
  Material_Pattern,
  Create_Addr,
  MaterialBigType_Name,
  MaterialTinyType_Name,
  MidType_Name,
  MaterialUnit_Name
) AS
select a.ComUnit_ID,
  a.StorePos_ID,
  J5.StorePos_Name,
  a.ListNo,
  a.Care_No,
  a.Care_Date,
  a.RowNo,
  a.Material_ID,
  a.Batch_No,
  a.Valid_Date,
  a.Care_Num,
  a.Face_Quali,
  a.Other_Quali,
  a.Do_Desc,
  a.Care_Man,
  a.Check_Man,
  a.Input_Date,
  a.Row_Remark,
  a.Remark,
  m.Gen_Name,
  m.Material_Name,
  m.Material_Pattern,
  m.Create_Addr,
  J1.MaterialBigType_Name,
  J3.MaterialTinyType_Name,
  J2.MidType_Name,
  J4.MaterialUnit_Name
from gMediCare a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialBigType J1 on m.Material_BigType = J1.MaterialBigType_ID
  left join cMidType J2 on m.Material_BigType=J2.MaterialBigType_ID and m.MidType_ID=J2.MidType_ID
  left join cMaterialTinyType J3 on m.Material_BigType=J3.MaterialBigType_ID and m.MidType_ID=J3.MidType_ID and m.Material_TinyType = J3.MaterialTinyType_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join aStorePos J5 on a.StorePos_ID = J5.StorePos_ID and J5.ComUnit_ID = a.ComUnit_ID
;
