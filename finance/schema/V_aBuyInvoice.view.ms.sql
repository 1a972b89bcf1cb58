CREATE VIEW dbo.V_aBuyInvoice AS
select a.ComUnit_ID,
  a.List_No,
  a.RowNo,
  J1.InvoiceState,
  a.InWare_No,
  a.Material_ID,
  a.InVoice_Date,
  a.InVoice_Num * J1.Unit_Price as Back_Amt,
  a.InVoice_Num,
  a.Remark,
  a.InVoice_Man,
  a.Sale_InVoiceNo,
  a.Back_AmtDates,
  a.InVoice_Type,
  m.Material_Name,
  m.Material_Pattern,
  J1.In_Date,
  J1.In_Num,
  J1.Unit_Price,
  J1.Unit_Price * J1.In_Num as In_Amt,
  J2.SupplierCom_ID,
  J1.In_Name,
  J2.SupplierCom_Name
from aBuyInvoice a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join aAuditor J1 on a.List_No = J1.List_No and a.InWare_No = J1.InWare_No and J1.ComUnit_ID = a.ComUnit_ID
  left join cSupplierCom J2 on J1.Supplier_Com = J2.SupplierCom_ID and J2.ComUnit_ID = a.ComUnit_ID

