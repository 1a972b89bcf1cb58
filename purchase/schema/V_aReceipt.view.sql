-- Receipt lines with the goods' names, the warehouse and the supplier; the receipt state and the
-- consignment flag as text, empty dates as null.
CREATE VIEW V_aReceipt AS
select {{columns purchase_lines
         Receipt = a.Receipt_No;
         Dates = {{empty_date a.Input_Date}} as Input_Date, {{empty_date a.Receipt_Date}} as Receipt_Date;
         Factory = ;
         State = case a.Receipt_State when 'G' then N'部分入库' when 'L' then N'超额入库' when 'E' then N'全部入库'
                   else N'未入库' end as Receipt_State;
         AgentSale = case when m.IsAgentSale = N'是' then N'是' else N'否' end as IsAgentSale}}
from aReceipt a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join V_aMateClass n on n.Material_ID = a.Material_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join cColor J5 on m.Color_ID = J5.Color_ID
  left join aStorePos J6 on a.StorePos_ID = J6.StorePos_ID and J6.ComUnit_ID = a.ComUnit_ID
  left join cSupplierCom J7 on a.SupplierCom_ID = J7.SupplierCom_ID and J7.ComUnit_ID = a.ComUnit_ID
;
