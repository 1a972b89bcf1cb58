-- Repair settlement rows with the goods' names.
CREATE VIEW V_bSettle AS
select {{columns settle_lines Number = a.Settle_No; SignMan = a.Settle_SignMan; Settlement = }}
from bSettle a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join V_aMateClass n on n.Material_ID = a.Material_ID
  left join cMaterialUnit J4 on m.Material_Unit = J4.MaterialUnit_ID
;
