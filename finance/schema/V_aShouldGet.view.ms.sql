CREATE VIEW dbo.V_aShouldGet AS
select a.ComUnit_ID,
  a.GetOrder_ID,
  a.Get_ComName,
  a.GetCheQue_No,
  a.OutListNo,
  a.Cs_Seller,
  J2.Client_Property,
  a.sGet_Date,
  a.Input_Date,
  a.Input_Man,
  a.sGet_Amt,
  a.GetRemark,
  J4.ComUnit_Name,
  a.RidMark,
  a.Rid_Amt,
  a.ComeNo,
  case when a.EarnType_ID = 4 then a.sReal_Amt - coalesce(a.Rid_Amt, 0) else 0 end as Odd_Amt,
  J3.ClientType_Name,
  a.EarnType_ID,
  J1.EarnType_Name,
  a.sReal_Amt,
  a.sGet_Amt - coalesce(a.sReal_Amt, 0) + coalesce(a.Rid_Amt, 0) as Remain_Amt,
  a.HandleMan,
  J2.Client_Name
from aShouldGet a
  left join cEarnType J1 on a.EarnType_ID = J1.EarnType_ID
  left join aClient J2 on a.Get_ComName = J2.Client_ID and J2.ComUnit_ID = a.ComUnit_ID
  left join cClientType J3 on J2.ClientType_ID = J3.ClientType_ID
  left join cComUnit J4 on a.ComUnit_ID = J4.ComUnit_ID

