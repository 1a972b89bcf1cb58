CREATE VIEW V_aMateSel (
  SelType_ID,
  RowNo,
  Material_ID,
  Material_Name,
  M_Abbr,
  MaterialBigType_Name,
  Gen_Abbr,
  MaterialTinyType_Name,
  MidType_Name,
  MaterialUnit_Name,
  SelfDef_No,
  Material_Pattern,
  Retail_Price,
  Job_Price,
  Bar_No,
  Create_Addr,
  Ware_No,
  Gen_Name
) AS
select a.SelType_ID,
  a.RowNo,
  a.Material_ID,
  m.Material_Name,
  m.M_Abbr,
  J1.MaterialBigType_Name,
  m.Gen_Abbr,
  J3.MaterialTinyType_Name,
  J2.MidType_Name,
  J4.MaterialUnit_Name,
  m.SelfDef_No,
  m.Material_Pattern,
  m.Retail_Price,
  m.Job_Price,
  m.Bar_No,
  m.Create_Addr,
  m.Ware_No,
  m.Gen_Name
from aMateSel a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialBigType J1 on m.Material_BigType = J1.MaterialBigType_ID
  left join cMidType J2 on m.Material_BigType=J2.MaterialBigType_ID and m.MidType_ID=J2.MidType_ID
  left join cMaterialTinyType J3 on m.Material_BigType=J3.MaterialBigType_ID and m.MidType_ID=J3.MidType_ID and m.Material_TinyType = J3.MaterialTinyType_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
;
