CREATE VIEW V_aMateFlow (
  ComUnit_ID,
  List_No,
  Flow_Year,
  Flow_Month,
  Client_ID,
  Client_Name,
  Material_ID,
  Material_Name,
  MaterialUnit_Name,
  Material_Pattern,
  Flow_Dest,
  NumOfDate,
  Flow_Num,
  Flow_Fee,
  Flow_Amt,
  Duty_Man,
  Flow_Status,
  Input_Man,
  Input_Date,
  Remark
) AS
select a.ComUnit_ID,
  a.List_No,
  cast({{year a.Flow_Date}} as char(4)),
  cast({{month a.Flow_Date}} as varchar(2)),
  a.Client_ID,
  J2.Client_Name,
  a.Material_ID,
  m.Material_Name,
  J1.MaterialUnit_Name,
  m.Material_Pattern,
  a.Flow_Dest,
  a.NumOfDate,
  a.Flow_Num,
  a.Flow_Fee,
  a.Flow_Num * a.Flow_Fee,
  a.Duty_Man,
  a.Flow_Status,
  a.Input_Man,
  a.Input_Date,
  a.Remark
from aMateFlow a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialUnit J1 on m.Material_Unit = J1.MaterialUnit_ID
  left join aClient J2 on a.Client_ID = J2.Client_ID and J2.ComUnit_ID = a.ComUnit_ID
;
