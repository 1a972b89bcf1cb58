-- The herbs of a Chinese medicine prescription; Do_Num is already the total of all doses, so
-- the amount is that total at the unit price.
CREATE VIEW V_gReciCn AS
select {{columns recipe_lines Recipe = a.Recipe_No; Amounts = ; DocSaid = J2.DocSaid}},
  a.Unit_Price,
  a.Do_Num * a.Unit_Price as Do_Amt,
  a.Ji_Num,
  a.Unit_Num
from gReciCn a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialUnit J1 on m.Material_Unit = J1.MaterialUnit_ID
  left join gRecHis J2 on a.Recipe_No = J2.Recipe_No and J2.ComUnit_ID = a.ComUnit_ID
;
