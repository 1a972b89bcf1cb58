CREATE VIEW dbo.V_aMateGroup AS
select a.List_No,
  a.MateGroup_Name,
  a.Material_ID,
  m.Material_Name,
  m.M_Abbr,
  m.M_Weight,
  m.Def_Num,
  m.Material_BigType,
  J1.MaterialBigType_Name,
  m.Gen_Abbr,
  m.Material_TinyType,
  J3.MaterialTinyType_Name,
  m.MidType_ID,
  J2.MidType_Name,
  m.Material_Unit,
  J4.MaterialUnit_Name,
  m.SelfDef_No,
  m.Work_Price,
  m.Valid_Year,
  m.Reg_Mark,
  m.Pack_Num,
  m.MidPack_Num,
  m.First_Price,
  m.Material_Pattern,
  m.Cost_Price,
  m.Retail_Price,
  m.Job_Price,
  m.IsAgentSale,
  m.Lowest_Amt,
  m.mRemark,
  m.Lowest_Num,
  m.Top_Num,
  m.Color_ID,
  J5.Color_Name,
  m.Bar_No,
  m.Create_Addr,
  m.Ware_No,
  m.Gen_Name,
  m.Authorize_No,
  J6.ReagentType_Name,
  m.ReagentType_ID,
  m.Use_Flag,
  a.Client_ID,
  J7.Client_Name,
  a.Flow_Dest,
  a.Flow_Fee,
  a.Duty_Man,
  a.Mate_Num,
  m.mRemain_Num,
  m.Factory_Code
from aMateGroup a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialBigType J1 on m.Material_BigType = J1.MaterialBigType_ID
  left join cMidType J2 on m.Material_BigType=J2.MaterialBigType_ID
  left join cMaterialTinyType J3 on m.Material_BigType=J3.MaterialBigType_ID and m.MidType_ID=J3.MidType_ID and m.Material_TinyType = J3.MaterialTinyType_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join cColor J5 on m.Color_ID = J5.Color_ID
  left join cReagentType J6 on m.ReagentType_ID = J6.ReagentType_ID
  left join aClient J7 on a.Client_ID = J7.Client_ID and J7.ComUnit_ID = a.ComUnit_ID

