CREATE VIEW dbo.V_aHold AS
select a.ComUnit_ID,
  a.List_No,
  a.Hold_No,
  a.oBizType_ID,
  J8.oBizType_Name,
  a.ClientType_ID,
  a.Client_ID2,
  a.Retail_Price - a.UnitPrice as FitPrice,
  a.RowNo,
  a.Material_ID,
  a.Hold_Num,
  a.Retail_Price,
  a.Hold_Num * a.UnitPrice as CurOut_Amt,
  a.Out_Agio,
  a.UnitPrice,
  a.Row_Remark,
  a.Duty_Name,
  a.Sum_Amt,
  a.Input_Man,
  a.Remark,
  a.Hold_Date,
  a.Input_Date,
  m.Material_Pattern,
  m.Material_Name,
  m.Create_Addr,
  a.Hold_Num * a.Retail_Price as Sell_Amt,
  a.OutH_Num,
  a.Hold_Num - coalesce(a.OutH_Num, 0) as Odd_Num,
  a.Hold_Days,
  a.StorePos_ID,
  J9.StorePos_Name,
  J1.MaterialBigType_Name,
  J3.MaterialTinyType_Name,
  m.Retail_Price as RefPrice,
  m.Lowest_Amt,
  a.Hold_State,
  J2.MidType_Name,
  J6.ClientType_Name,
  J4.MaterialUnit_Name,
  J7.Client_Name,
  J5.Color_Name,
  J7.C_Seller,
  m.Bar_No,
  m.SelfDef_No
from aHold a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialBigType J1 on m.Material_BigType = J1.MaterialBigType_ID
  left join cMidType J2 on m.Material_BigType=J2.MaterialBigType_ID and m.MidType_ID=J2.MidType_ID
  left join cMaterialTinyType J3 on m.Material_BigType=J3.MaterialBigType_ID and m.MidType_ID=J3.MidType_ID and m.Material_TinyType = J3.MaterialTinyType_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join cColor J5 on m.Color_ID = J5.Color_ID
  left join cClientType J6 on a.ClientType_ID = J6.ClientType_ID
  left join aClient J7 on a.Client_ID2 = J7.Client_ID and J7.ComUnit_ID = a.ComUnit_ID
  left join coBizType J8 on a.oBizType_ID = J8.oBizType_ID
  left join aStorePos J9 on a.StorePos_ID = J9.StorePos_ID and J9.ComUnit_ID = a.ComUnit_ID

