CREATE VIEW dbo.V_aMateFlow AS
select a.ComUnit_ID,
  a.List_No,
  convert(char(4), year(a.Flow_Date)) as Flow_Year,
  convert(varchar(2), month(a.Flow_Date)) as Flow_Month,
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
  a.Flow_Num * a.Flow_Fee as Flow_Amt,
  a.Duty_Man,
  a.Flow_Status,
  a.Input_Man,
  a.Input_Date,
  a.Remark
from aMateFlow a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialUnit J1 on m.Material_Unit = J1.MaterialUnit_ID
  left join aClient J2 on a.Client_ID = J2.Client_ID and J2.ComUnit_ID = a.ComUnit_ID

