CREATE VIEW dbo.V_gReciCn AS
select a.ComUnit_ID,
  a.List_No,
  a.Recipe_No,
  a.RowNo,
  a.Material_ID,
  m.Material_Name,
  m.Bar_No,
  m.SelfDef_No,
  J1.MaterialUnit_Name,
  m.Material_Pattern,
  m.Create_Addr,
  a.Do_Num,
  a.Usage,
  a.Remark,
  J2.RecMedi_No,
  J2.See_Date,
  J2.Client_Name,
  J2.DocSaid,
  J2.Doctor_Name,
  a.Unit_Price,
  a.Do_Num * a.Unit_Price * coalesce(a.Ji_Num, 1) as Do_Amt,
  a.Ji_Num,
  a.Unit_Num
from gReciCn a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialUnit J1 on m.Material_Unit = J1.MaterialUnit_ID
  left join gRecHis J2 on a.Recipe_No = J2.Recipe_No and J2.ComUnit_ID = a.ComUnit_ID

