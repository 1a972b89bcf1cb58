-- Repair settlements row by row with the client, car, warehouse and payment of each.
CREATE VIEW V_bSettleMemo AS
select {{columns settle_lines
         Number = a.Settle_No as OutBase_No;
         SignMan = ;
         Settlement = a.Client_ID, a.Client_Name, J5.StorePos_Name, J6.AmtMode_Name, a.ClientType_Name, a.Fix_No,
           a.Car_No, a.Car_Type, a.Car_KM, a.Work_Man, a.Settle_SignMan, a.Settle_Date, a.Settle_Date as PerOut_Date,
           a.Leaguer_Card, a.OShould_Amt, a.OReal_Amt, a.OShould_Amt - a.OReal_Amt as Owe_Amt}}
from bSettle a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join V_aMateClass n on n.Material_ID = a.Material_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join aStorePos J5 on a.StorePos_ID = J5.StorePos_ID and J5.ComUnit_ID = a.ComUnit_ID
  left join cAmtMode J6 on a.AmtMode_ID = J6.AmtMode_ID
;
