CREATE VIEW V_aSupplierPay (
  ListNo,
  Supplier_Com,
  SupplierCom_Name,
  GoNo,
  RidMark2,
  Rid_Amt2,
  Input_Date,
  Input_Man,
  sPay_Date,
  Odd_Amt,
  CheQue_No,
  sPay_Amt,
  pReal_Amt,
  Remain_Amt,
  ComUnit_ID,
  SupRemark,
  ComUnit_Name,
  PayType_ID,
  PayType_Name,
  HandleMan,
  InListNo
) AS
select a.ListNo,
  a.Supplier_Com,
  J2.SupplierCom_Name,
  a.GoNo,
  a.RidMark2,
  a.Rid_Amt2,
  case when a.Input_Date = '1900-01-01' then null else a.Input_Date end,
  a.Input_Man,
  case when a.sPay_Date = '1900-01-01' then null else a.sPay_Date end,
  case when a.PayType_ID = 5 then a.pReal_Amt - coalesce(a.Rid_Amt2, 0) else 0 end,
  a.CheQue_No,
  a.sPay_Amt,
  a.pReal_Amt,
  a.sPay_Amt - coalesce(a.pReal_Amt, 0) + coalesce(a.Rid_Amt2, 0),
  a.ComUnit_ID,
  a.SupRemark,
  J3.ComUnit_Name,
  a.PayType_ID,
  J1.PayType_Name,
  a.HandleMan,
  a.InListNo
from aSupplierPay a
  left join cPayType J1 on a.PayType_ID = J1.PayType_ID
  left join cSupplierCom J2 on a.Supplier_Com = J2.SupplierCom_ID and J2.ComUnit_ID = a.ComUnit_ID
  left join cComUnit J3 on a.ComUnit_ID = J3.ComUnit_ID
;
