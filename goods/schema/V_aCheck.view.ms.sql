CREATE VIEW dbo.V_aCheck AS
select a.ComUnit_ID,
  a.List_No,
  a.Chk_No,
  case when a.Chk_Date = '' then null else a.Chk_Date end as Chk_Date,
  a.StorePos_ID,
  a.Chk_Man,
  a.Input_Man,
  a.Remark,
  a.Row_Remark,
  case when m.IsAgentSale = '是' then '是' else '否' end as IsAgentSale,
  case when a.Input_Date = '' then null else a.Input_Date end as Input_Date,
  a.Row_No,
  a.Material_ID,
  a.Remain_Num,
  a.Chk_Num,
  a.Chk_Num - a.Remain_Num as Odd_Num,
  J1.MaterialBigType_Name,
  J3.MaterialTinyType_Name,
  J2.MidType_Name,
  J7.ComUnit_Name,
  J4.MaterialUnit_Name,
  m.Retail_Price,
  m.Material_Pattern,
  m.M_Abbr,
  J6.StorePos_Name,
  m.Material_Name,
  m.Lowest_Num,
  m.Cost_Price,
  a.Remain_Num * m.Cost_Price as Cost_Amt,
  J5.Color_Name,
  m.Create_Addr,
  (a.Chk_Num - a.Remain_Num) * m.Cost_Price as Odd_Amt,
  a.Batch_No,
  a.Valid_Date
from aCheck a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialBigType J1 on m.Material_BigType = J1.MaterialBigType_ID
  left join cMidType J2 on m.Material_BigType=J2.MaterialBigType_ID and m.MidType_ID=J2.MidType_ID
  left join cMaterialTinyType J3 on m.Material_BigType=J3.MaterialBigType_ID and m.MidType_ID=J3.MidType_ID and m.Material_TinyType = J3.MaterialTinyType_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join cColor J5 on m.Color_ID = J5.Color_ID
  left join aStorePos J6 on a.StorePos_ID = J6.StorePos_ID and J6.ComUnit_ID = a.ComUnit_ID
  left join cComUnit J7 on a.ComUnit_ID = J7.ComUnit_ID

