-- Each goods item with the names of its classes: the one place where the classes are joined,
-- a mid class by its big class and its own code, a small class by all three.  The document and
-- list views take the names from here; the stock pages and the goods view keep their own
-- lookups, which read a name only for the rows shown.  The sales rows (V_aOutMemo) and the
-- batches (V_aAuditor) join the classes themselves: through this view each of their rows reads
-- its goods a second time, which over a million sales rows is a fifth slower.
CREATE VIEW V_aMateClass (Material_ID, MaterialBigType_Name, MidType_Name, MaterialTinyType_Name) AS
select m.Material_ID,
  b.MaterialBigType_Name,
  i.MidType_Name,
  t.MaterialTinyType_Name
from aMaterial m
  left join cMaterialBigType b on m.Material_BigType = b.MaterialBigType_ID
  left join cMidType i on m.Material_BigType = i.MaterialBigType_ID and m.MidType_ID = i.MidType_ID
  left join cMaterialTinyType t on m.Material_BigType = t.MaterialBigType_ID and m.MidType_ID = t.MidType_ID
       and m.Material_TinyType = t.MaterialTinyType_ID;
