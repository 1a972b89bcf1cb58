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
  a.Modify_Date,
  a.Go_Type
from aGoAmt a
  left join cSupplierCom J1 on a.SupplierCom_ID = J1.SupplierCom_ID and J1.ComUnit_ID = a.ComUnit_ID
  left join cSupplyType J2 on J1.SupplyType_ID = J2.SupplyType_ID
;
