CREATE VIEW dbo.V_aPact AS
select a.ComUnit_ID,
  a.List_No,
  a.Pact_No,
  a.oBizType_ID,
  J8.oBizType_Name,
  a.Pact_Name,
  a.ClientType_ID,
  a.Client_ID2,
  a.Pact_Addr,
  a.Retail_Price - a.UnitPrice as FitPrice,
  a.RowNo,
  a.Material_ID,
  a.Pact_Num,
  a.Retail_Price,
  a.Pact_Num * a.UnitPrice as CurOut_Amt,
  a.Out_Agio,
  a.UnitPrice,
  a.Row_Remark,
  a.Duty_Name,
  a.Sum_Amt,
  a.Deliver_Num,
  a.Input_Man,
  a.Remark,
  a.SupplierCom_ID,
  J9.SupplierCom_Name,
  a.Quali_Term,
  a.Deliver_Addr,
  a.TrafficMode_ID,
  J10.TrafficMode_Name,
  a.Traffic_Fee,
  a.Traffic_Desc,
  a.Bad_Cacu,
  a.Pack_Recy,
  a.Check_Doubt,
  a.Bak_Serve,
  a.Settle_Term,
  a.Pact_Affix,
  a.Fell_Duty,
  a.Bother_Solve,
  a.Other_Matter,
  a.Pact_Num - coalesce(a.Deliver_Num, 0) as Odd_Num,
  a.Pact_State,
  a.Pact_Date,
  a.Deliver_Date,
  a.Input_Date,
  a.PactValid_Date,
  m.Material_Pattern,
  m.Bar_No,
  m.SelfDef_No,
  m.Material_Name,
  m.Create_Addr,
  a.Pact_Num * a.Retail_Price as Sell_Amt,
  J1.MaterialBigType_Name,
  J3.MaterialTinyType_Name,
  m.Retail_Price as RefPrice,
  m.Lowest_Amt,
  J2.MidType_Name,
  J6.ClientType_Name,
  J4.MaterialUnit_Name,
  J7.Client_Name,
  J5.Color_Name,
  J7.C_Seller
from aPact a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialBigType J1 on m.Material_BigType = J1.MaterialBigType_ID
  left join cMidType J2 on m.Material_BigType=J2.MaterialBigType_ID and m.MidType_ID=J2.MidType_ID
  left join cMaterialTinyType J3 on m.Material_BigType=J3.MaterialBigType_ID and m.MidType_ID=J3.MidType_ID and m.Material_TinyType = J3.MaterialTinyType_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join cColor J5 on m.Color_ID = J5.Color_ID
  left join cClientType J6 on a.ClientType_ID = J6.ClientType_ID
  left join aClient J7 on a.Client_ID2 = J7.Client_ID and J7.ComUnit_ID = a.ComUnit_ID
  left join coBizType J8 on a.oBizType_ID = J8.oBizType_ID
  left join cSupplierCom J9 on a.SupplierCom_ID = J9.SupplierCom_ID and J9.ComUnit_ID = a.ComUnit_ID
  left join cTrafficMode J10 on a.TrafficMode_ID = J10.TrafficMode_ID

