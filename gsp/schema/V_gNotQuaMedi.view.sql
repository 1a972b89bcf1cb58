CREATE VIEW V_gNotQuaMedi (
  ComUnit_ID,
  ComUnit_Name,
  ListNo,
  Material_ID,
  Material_Name,
  Material_Unit,
  MaterialUnit_Name,
  Material_Pattern,
  Gen_Name,
  Authorize_No,
  Chk_Man,
  Material_Num,
  NotQua_Reason,
  Done_Mode,
  Done_Instance,
  Remark,
  Input_Man,
  Create_Date,
  Chk_Date,
  Input_Date
) AS
select a.ComUnit_ID,
  J2.ComUnit_Name,
  a.ListNo,
  a.Material_ID,
  m.Material_Name,
  m.Material_Unit,
  J1.MaterialUnit_Name,
  m.Material_Pattern,
  m.Gen_Name,
  m.Authorize_No,
  a.Chk_Man,
  a.Material_Num,
  a.NotQua_Reason,
  a.Done_Mode,
  a.Done_Instance,
  a.Remark,
  a.Input_Man,
  a.Create_Date,
  a.Chk_Date,
  a.Input_Date
from gNotQuaMedi a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialUnit J1 on m.Material_Unit = J1.MaterialUnit_ID
  left join cComUnit J2 on a.ComUnit_ID = J2.ComUnit_ID
;
