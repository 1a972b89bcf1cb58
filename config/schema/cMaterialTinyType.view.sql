-- Small classes with the names of their big and mid class.
CREATE VIEW V_cMaterialTinyType (MaterialTinyType_ID, MidType_ID, MaterialTinyType_Name, MidType_Name,
    MaterialBigType_ID, MaterialBigType_Name, No_Agio) AS
select a.MaterialTinyType_ID, a.MidType_ID, a.MaterialTinyType_Name, c.MidType_Name,
       a.MaterialBigType_ID, b.MaterialBigType_Name, a.No_Agio
from cMaterialTinyType a
left join cMaterialBigType b on a.MaterialBigType_ID = b.MaterialBigType_ID
left join cMidType c on a.MaterialBigType_ID = c.MaterialBigType_ID and a.MidType_ID = c.MidType_ID;
