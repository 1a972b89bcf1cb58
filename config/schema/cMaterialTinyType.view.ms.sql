-- Small classes with the names of their big and mid class.
if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[V_cMaterialTinyType]') and OBJECTPROPERTY(id, N'IsView') = 1)
drop view [dbo].[V_cMaterialTinyType]
GO
CREATE View dbo.V_cMaterialTinyType As
select a.MaterialTinyType_ID, a.MidType_ID, a.MaterialTinyType_Name, c.MidType_Name,
       a.MaterialBigType_ID, b.MaterialBigType_Name, a.No_Agio
from cMaterialTinyType a
left join cMaterialBigType b on a.MaterialBigType_ID = b.MaterialBigType_ID
left join cMidType c on a.MaterialBigType_ID = c.MaterialBigType_ID and a.MidType_ID = c.MidType_ID
GO
