-- Mid classes with the name of their big class.
CREATE VIEW V_cMidType (MidType_ID, MidType_Name, MaterialBigType_ID, MaterialBigType_Name, No_Agio) AS
select a.MidType_ID, a.MidType_Name, a.MaterialBigType_ID, b.MaterialBigType_Name, a.No_Agio
from cMidType a left join cMaterialBigType b on a.MaterialBigType_ID = b.MaterialBigType_ID;
