CREATE VIEW V_rJXCMemo (
  ListNo,
  Biz_Date,
  Material_ID,
  Biz_Num,
  Biz_Amt,
  BillType_ID,
  BillType_Name,
  Ku_Num,
  Ku_Amt,
  Material_Name,
  MaterialUnit_Name,
  Material_Pattern
) AS
select a.ListNo,
  a.Biz_Date,
  a.Material_ID,
  a.Biz_Num,
  a.Biz_Amt,
  a.BillType_ID,
  a.BillType_Name,
  a.Ku_Num,
  a.Ku_Amt,
  m.Material_Name,
  J1.MaterialUnit_Name,
  m.Material_Pattern
from rJXCMemo a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialUnit J1 on m.Material_Unit = J1.MaterialUnit_ID
;
