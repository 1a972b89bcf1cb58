CREATE VIEW dbo.V_aIndent AS
select a.ComUnit_ID,
  a.List_No,
  a.Deliver_Date,
  a.RowNo,
  a.InDent_No,
  a.Deliver_Addr,
  a.Material_ID,
  m.Material_Name,
  a.Row_Remark,
  a.StorePos_ID,
  J6.StorePos_Name,
  a.In_Num,
  a.SupplierCom_ID,
  a.Remark,
  a.Input_Man,
  a.Handle_Man,
  a.Self_No,
  a.Input_Date,
  a.InDent_Date,
  a.Unit_Price,
  a.Tax_Rate,
  a.Unit_Price * a.In_Num as In_Amt,
  a.UnitPrice_Tax,
  a.UnitPrice_Tax * a.In_Num as InTax_Amt,
  J1.MaterialBigType_Name,
  J3.MaterialTinyType_Name,
  m.Create_Addr,
  m.Bar_No,
  m.SelfDef_No,
  m.Factory_Code,
  J2.MidType_Name,
  J4.MaterialUnit_Name,
  J7.SupplierCom_Name,
  m.First_Price,
  a.Indent_State,
  a.InI_Num,
  a.In_Num - coalesce(a.InI_Num, 0) as Odd_Num,
  m.IsAgentSale,
  m.Material_Pattern,
  m.Lowest_Num,
  J5.Color_Name,
  a.Should_Amt,
  (1 + coalesce(a.Tax_Rate, 0)) * a.Should_Amt as ShouldTax_Amt
from aIndent a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialBigType J1 on m.Material_BigType = J1.MaterialBigType_ID
  left join cMidType J2 on m.Material_BigType=J2.MaterialBigType_ID and m.MidType_ID=J2.MidType_ID
  left join cMaterialTinyType J3 on m.Material_BigType=J3.MaterialBigType_ID and m.MidType_ID=J3.MidType_ID and m.Material_TinyType = J3.MaterialTinyType_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join cColor J5 on m.Color_ID = J5.Color_ID
  left join aStorePos J6 on a.StorePos_ID = J6.StorePos_ID and J6.ComUnit_ID = a.ComUnit_ID
  left join cSupplierCom J7 on a.SupplierCom_ID = J7.SupplierCom_ID and J7.ComUnit_ID = a.ComUnit_ID

