-- Mid classes with the name of their big class.
if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[V_cMidType]') and OBJECTPROPERTY(id, N'IsView') = 1)
drop view [dbo].[V_cMidType]
GO
CREATE View dbo.V_cMidType As
select a.MidType_ID, a.MidType_Name, a.MaterialBigType_ID, b.MaterialBigType_Name, a.No_Agio
from cMidType a left join cMaterialBigType b on a.MaterialBigType_ID = b.MaterialBigType_ID
GO
