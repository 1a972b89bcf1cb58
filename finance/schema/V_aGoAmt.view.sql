CREATE VIEW V_aGoAmt (
  ComUnit_ID,
  GoNo,
  SupplierCom_ID,
  SupplierCom_Name,
  Go_Date,
  Go_Amt,
  CheQue_No,
  Invoice_No,
  Input_Man,
  Input_Date,
  Remark,
  S_Seller,
  SupplyType_Name,
  Modify_Date,
  Go_Type
) AS
select a.ComUnit_ID,
  a.GoNo,
  a.SupplierCom_ID,
  J1.SupplierCom_Name,
  a.Go_Date,
  a.Go_Amt,
  a.CheQue_No,
  a.Invoice_No,
  a.Input_Man,
  a.Input_Date,
  a.Remark,
  J1.S_Seller,
  J2.SupplyType_Name,
  case when a.Modify_Date = '1900-01-01' then null else a.Modify_Date end,
  case a.Go_Type when 'A' then '经营支出' when 'B' then '预付款' else '' end
from aGoAmt a
  left join cSupplierCom J1 on a.SupplierCom_ID = J1.SupplierCom_ID and J1.ComUnit_ID = a.ComUnit_ID
  left join cSupplyType J2 on J1.SupplyType_ID = J2.SupplyType_ID
;
