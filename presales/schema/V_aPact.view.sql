-- Contract lines with the goods, the client, the supplier and the terms of the contract.
CREATE VIEW V_aPact AS
select {{columns presale_lines
         Doc = Pact;
         Title = a.Pact_Name;
         Place = a.Pact_Addr;
         Duty = a.Duty_Name;
         Delivered = a.Deliver_Num;
         Terms = a.SupplierCom_ID, J9.SupplierCom_Name, a.Quali_Term, a.Deliver_Addr, a.TrafficMode_ID, J10.TrafficMode_Name,
           a.Traffic_Fee, a.Traffic_Desc, a.Bad_Cacu, a.Pack_Recy, a.Check_Doubt, a.Bak_Serve, a.Settle_Term, a.Pact_Affix,
           a.Fell_Duty, a.Bother_Solve, a.Other_Matter, a.Pact_Num - coalesce(a.Deliver_Num, 0) as Odd_Num,
           case a.Pact_State when 'L' then '超额出库' when 'E' then '全部出库' when 'G' then '部分出库' else '未出库' end as Pact_State,
           a.Pact_Date, a.Deliver_Date;
         Valid = a.PactValid_Date;
         Codes = m.Bar_No, m.SelfDef_No;
         Stock = ;
         State = }}
from aPact a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join V_aMateClass n on n.Material_ID = a.Material_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join cColor J5 on m.Color_ID = J5.Color_ID
  left join cClientType J6 on a.ClientType_ID = J6.ClientType_ID
  left join aClient J7 on a.Client_ID2 = J7.Client_ID and J7.ComUnit_ID = a.ComUnit_ID
  left join coBizType J8 on a.oBizType_ID = J8.oBizType_ID
  left join cSupplierCom J9 on a.SupplierCom_ID = J9.SupplierCom_ID and J9.ComUnit_ID = a.ComUnit_ID
  left join cTrafficMode J10 on a.TrafficMode_ID = J10.TrafficMode_ID
;
