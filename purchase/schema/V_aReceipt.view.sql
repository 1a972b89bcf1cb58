-- Receipt lines with the goods' names, the warehouse and the supplier.
CREATE VIEW V_aReceipt AS
select {{columns purchase_lines
         Receipt = a.Receipt_No;
         Dates = a.Input_Date, a.Receipt_Date;
         Factory = ;
         State = a.Receipt_State;
         AgentSale = m.IsAgentSale}}
from aReceipt a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join V_aMateClass n on n.Material_ID = a.Material_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join cColor J5 on m.Color_ID = J5.Color_ID
  left join aStorePos J6 on a.StorePos_ID = J6.StorePos_ID and J6.ComUnit_ID = a.ComUnit_ID
  left join cSupplierCom J7 on a.SupplierCom_ID = J7.SupplierCom_ID and J7.ComUnit_ID = a.ComUnit_ID
;
