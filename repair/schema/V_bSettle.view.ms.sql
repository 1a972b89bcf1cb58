CREATE VIEW dbo.V_bSettle AS
select a.ComUnit_ID,
  a.Settle_No,
  a.RowNo,
  a.Material_ID,
  a.Settle_Num,
  a.UnitPrice,
  a.Row_Remark,
  m.Material_Name,
  a.Fix_Man,
  a.Settle_SignMan,
  a.Fix_Per,
  round(a.Settle_Num * a.UnitPrice * a.Fix_Per / 100, 2) as Fix_Prize,
  a.Settle_Num * a.UnitPrice as Settle_Amt,
  a.Work_Time,
  a.Work_Price,
  a.Order_ID,
  J4.MaterialUnit_Name,
  m.Material_Pattern,
  m.Create_Addr,
  a.Retail_Price,
  a.Out_Agio,
  J1.MaterialBigType_Name,
  J3.MaterialTinyType_Name,
  J2.MidType_Name,
  a.Input_Man,
  a.Input_Date,
  a.Settle_Remark,
  a.Settle_CashMan,
  a.OutFac_ChkMan
from bSettle a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialBigType J1 on m.Material_BigType = J1.MaterialBigType_ID
  left join cMidType J2 on m.Material_BigType=J2.MaterialBigType_ID and m.MidType_ID=J2.MidType_ID
  left join cMaterialTinyType J3 on m.Material_BigType=J3.MaterialBigType_ID and m.MidType_ID=J3.MidType_ID and m.Material_TinyType = J3.MaterialTinyType_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID

