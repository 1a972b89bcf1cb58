-- Cities with the name of their province.
if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[V_cCity]') and OBJECTPROPERTY(id, N'IsView') = 1)
drop view [dbo].[V_cCity]
GO
CREATE View dbo.V_cCity As
select a.Province_ID, b.Province_Name, a.City_ID, a.City_Name, a.City_Abbr
from cCity a left join cProvince b on a.Province_ID = b.Province_ID
GO
