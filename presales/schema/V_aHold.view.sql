-- Reservation lines with the goods, the client and the warehouse the goods are held in.
CREATE VIEW V_aHold AS
select {{columns presale_lines
         Doc = Hold;
         Title = ; Place = ; Delivered = ; Valid = ; Codes = ;
         Duty = a.Duty_Name;
         Terms = a.Hold_Date;
         Stock = a.OutH_Num, a.Hold_Num - coalesce(a.OutH_Num, 0) as Odd_Num, a.Hold_Days, a.StorePos_ID, J9.StorePos_Name;
         State = case a.Hold_State when 'L' then '超额出库' when 'E' then '全部出库' when 'G' then '部分出库' when 'C' then '失效' else '未出库' end as Hold_State}},
  m.Bar_No,
  m.SelfDef_No
from aHold a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join V_aMateClass n on n.Material_ID = a.Material_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join cColor J5 on m.Color_ID = J5.Color_ID
  left join cClientType J6 on a.ClientType_ID = J6.ClientType_ID
  left join aClient J7 on a.Client_ID2 = J7.Client_ID and J7.ComUnit_ID = a.ComUnit_ID
  left join coBizType J8 on a.oBizType_ID = J8.oBizType_ID
  left join aStorePos J9 on a.StorePos_ID = J9.StorePos_ID and J9.ComUnit_ID = a.ComUnit_ID
;
