-- The classes are joined here through the goods row: through V_aMateClass each list row
-- would read the whole goods table again (2,000 labels over 50,000 goods took seconds).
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
  b.MaterialBigType_Name,
  m.Gen_Abbr,
  t.MaterialTinyType_Name,
  i.MidType_Name,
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
  left join cMaterialBigType b on m.Material_BigType = b.MaterialBigType_ID
  left join cMidType i on m.Material_BigType = i.MaterialBigType_ID and m.MidType_ID = i.MidType_ID
  left join cMaterialTinyType t on m.Material_BigType = t.MaterialBigType_ID and m.MidType_ID = t.MidType_ID
       and m.Material_TinyType = t.MaterialTinyType_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
;
