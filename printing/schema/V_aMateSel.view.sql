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
  Gen_Name,
  ComUnit_ID,
  Operator_ID
) AS
select a.SelType_ID,
  a.RowNo,
  a.Material_ID,
  m.Material_Name,
  m.M_Abbr,
  n.MaterialBigType_Name,
  m.Gen_Abbr,
  n.MaterialTinyType_Name,
  n.MidType_Name,
  J4.MaterialUnit_Name,
  m.SelfDef_No,
  m.Material_Pattern,
  m.Retail_Price,
  m.Job_Price,
  m.Bar_No,
  m.Create_Addr,
  m.Ware_No,
  m.Gen_Name,
  a.ComUnit_ID,
  a.Operator_ID
from aMateSel a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join V_aMateClass n on n.Material_ID = a.Material_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
;
