-- Sales invoice lines with the out row, its client and the client's type.
CREATE VIEW V_aSaleInvoice AS
select {{columns invoice_lines List = a.Order_ID; Document = a.OutBase_No; Price = Out_UnitPrice}},
  J1.PerOut_Date,
  J1.PerOut_Num,
  J1.Out_UnitPrice,
  J1.PerOut_Num * J1.Out_UnitPrice as CurOut_Amt,
  J2.Client_ID,
  J1.Out_Name,
  J1.Co_Seller,
  J1.Client_Name,
  J1.Client_Property,
  J3.ClientType_Name
from aSaleInvoice a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join aOutMemo J1 on a.Order_ID = J1.Order_ID and a.OutBase_No = J1.OutBase_No and J1.ComUnit_ID = a.ComUnit_ID
  left join aClient J2 on J1.Client_ID2 = J2.Client_ID and J2.ComUnit_ID = a.ComUnit_ID
  left join cClientType J3 on J1.ClientType_ID = J3.ClientType_ID
;
