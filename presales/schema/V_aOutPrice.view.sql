-- Price quote lines with the goods and the client.
CREATE VIEW V_aOutPrice AS
select {{columns presale_lines
         Doc = Price;
         Title = ; Place = ; Delivered = ; Valid = ; Codes = ; Stock = ;
         Duty = a.Price_Name;
         Terms = a.Price_Date;
         State = case when a.Price_State = 'E' then '已出库' else '未出库' end as Price_State}},
  m.Bar_No,
  m.SelfDef_No
from aOutPrice a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join V_aMateClass n on n.Material_ID = a.Material_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
  left join cColor J5 on m.Color_ID = J5.Color_ID
  left join cClientType J6 on a.ClientType_ID = J6.ClientType_ID
  left join aClient J7 on a.Client_ID2 = J7.Client_ID and J7.ComUnit_ID = a.ComUnit_ID
  left join coBizType J8 on a.oBizType_ID = J8.oBizType_ID
;
