CREATE VIEW dbo.V_bSettleMemo AS
select a.ComUnit_ID,
  a.Settle_No as OutBase_No,
  a.RowNo,
  a.Material_ID,
  a.Settle_Num,
  a.UnitPrice,
  a.Row_Remark,
  m.Material_Name,
  a.Fix_Man,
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
  a.Client_ID,
  a.Client_Name,
  J5.StorePos_Name,
  J6.AmtMode_Name,
  a.ClientType_Name,
  a.Fix_No,
  a.Car_No,
  a.Car_Type,
  a.Car_KM,
  a.Work_Man,
  a.Settle_SignMan,
  a.Settle_Date,
  a.Settle_Date as PerOut_Date,
  a.Leaguer_Card,
  a.OShould_Amt,
  a.OReal_Amt,
  a.OShould_Amt - a.OReal_Amt as Owe_Amt,
  a.Settle_Remark,
  a.Settle_CashMan,
  a.OutFac_ChkMan
from bSettle a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialBigType J1 on m.Material_BigType = J1.MaterialBigType_ID
  left join cMidType J2 on m.Material_BigType=J2.MaterialBigType_ID and m.MidType_ID=J2.MidType_ID
  left join cMaterialTinyType J3 on m.Material_BigType=J3.MaterialBigType_ID and m.MidType_ID=J3.MidType_ID and m.Material_TinyType = J3.MaterialTinyType_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join aStorePos J5 on a.StorePos_ID = J5.StorePos_ID and J5.ComUnit_ID = a.ComUnit_ID
  left join cAmtMode J6 on a.AmtMode_ID = J6.AmtMode_ID

