-- Purchase invoice lines with the stock-in row and its supplier.
CREATE VIEW V_aBuyInvoice AS
select {{columns invoice_lines List = a.List_No; Document = a.InWare_No; Price = Unit_Price}},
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
;
