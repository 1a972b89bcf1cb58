-- Warehouses with the name of their company unit.
if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[V_aStorePos]') and OBJECTPROPERTY(id, N'IsView') = 1)
drop view [dbo].[V_aStorePos]
GO
CREATE View dbo.V_aStorePos As
select a.ComUnit_ID, a.StorePos_ID, a.StorePos_Name, a.StorePos_Abbr, b.ComUnit_Name
from aStorePos a left join cComUnit b on b.ComUnit_ID = a.ComUnit_ID
GO
