-- The medicines of a western medicine prescription.
CREATE VIEW V_gReciWest AS
select {{columns recipe_lines
         Recipe = a.wRecipe_No;
         Amounts = a.Sum_Num, a.Unit_Price, a.Sum_Num * a.Unit_Price as Do_Amt;
         DocSaid = J2.wDocSaid}},
  a.DoNum_Unit
from gReciWest a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cMaterialUnit J1 on m.Material_Unit = J1.MaterialUnit_ID
  left join gRecHis J2 on a.wRecipe_No = J2.wRecipe_No and J2.ComUnit_ID = a.ComUnit_ID
;
