CREATE VIEW V_aRemainNum (
  ComUnit_ID,
  End_Date,
  Material_ID,
  Remain_Num,
  Create_Man,
  Material_Name,
  ComUnit_Name
) AS
select a.ComUnit_ID,
  a.End_Date,
  a.Material_ID,
  a.Remain_Num,
  a.Create_Man,
  m.Material_Name,
  J1.ComUnit_Name
from aRemainNum a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join cComUnit J1 on a.ComUnit_ID = J1.ComUnit_ID
;
