CREATE VIEW dbo.V_rSalePrize AS
select a.ComUnit_ID,
  a.ListNo,
  a.C_Seller,
  a.PerOut_Date,
  a.sGet_Date,
  a.Client_ID,
  a.Material_ID,
  a.PerOut_Num,
  a.Out_UnitPrice,
  a.Out_UnitPrice * a.PerOut_Num as SellAmt,
  a.Tax_Amt,
  a.Cost_Amt,
  a.DeDuct_Amt,
  a.Award_Amt,
  a.Forfeit_Amt,
  a.Real_Amt,
  a.Back_Amt,
  a.Pay_Amt,
  a.Seller_Sign,
  a.Leader_Sign,
  a.Give_Date,
  a.IsFixAmt,
  a.Deposit_Amt,
  a.Remark,
  a.Input_Man,
  a.Input_Date,
  m.Material_Name,
  J2.Client_Name,
  J1.MaterialUnit_Name,
  m.Material_Pattern,
  a.Mate_PrizePer,
  a.Mate_PrizeFix
from rSalePrize a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialUnit J1 on m.Material_Unit = J1.MaterialUnit_ID
  left join aClient J2 on a.Client_ID = J2.Client_ID and J2.ComUnit_ID = a.ComUnit_ID

