-- Warehouses with the name of their company unit.
CREATE VIEW V_aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name, StorePos_Abbr, ComUnit_Name) AS
select a.ComUnit_ID, a.StorePos_ID, a.StorePos_Name, a.StorePos_Abbr, b.ComUnit_Name
from aStorePos a left join cComUnit b on b.ComUnit_ID = a.ComUnit_ID;
