-- The herbs of a Chinese medicine prescription; the amount counts the doses.
CREATE VIEW V_gReciCn AS
select {{columns recipe_lines Recipe = a.Recipe_No; Amounts = ; DocSaid = J2.DocSaid}},
  a.Unit_Price,
  a.Do_Num * a.Unit_Price * coalesce(a.Ji_Num, 1) as Do_Amt,
  a.Ji_Num,
  a.Unit_Num
from gReciCn a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialUnit J1 on m.Material_Unit = J1.MaterialUnit_ID
  left join gRecHis J2 on a.Recipe_No = J2.Recipe_No and J2.ComUnit_ID = a.ComUnit_ID
;
