-- The goods of a stock page row (a: the row's stock, b: its goods), the names looked up only for
-- the rows read.  Each page fills in:
--   BillType  the stock-in's bill type name (the page of batches shows it)
--   Batch     the batch number and dates of the pages that show them
a.StorePos_ID,
(select p.StorePos_Name from aStorePos p where p.ComUnit_ID = a.ComUnit_ID and p.StorePos_ID = a.StorePos_ID) as StorePos_Name,
(select c.MaterialBigType_Name from cMaterialBigType c where c.MaterialBigType_ID = b.Material_BigType) as MaterialBigType_Name,
(select i.MidType_Name from cMidType i where i.MaterialBigType_ID = b.Material_BigType and i.MidType_ID = b.MidType_ID) as MidType_Name,
(select {{top 1}} d.MaterialTinyType_Name from cMaterialTinyType d where d.MaterialBigType_ID = b.Material_BigType
     and d.MidType_ID = b.MidType_ID and d.MaterialTinyType_ID = b.Material_TinyType) as MaterialTinyType_Name,
(select e.MaterialUnit_Name from cMaterialUnit e where e.MaterialUnit_ID = b.Material_Unit) as MaterialUnit_Name,
b.Create_Addr,
(select g.Color_Name from cColor g where g.Color_ID = b.Color_ID) as Color_Name,
{{BillType}},
b.IsAgentSale,
b.Ware_No,
b.SelfDef_No,
a.Material_ID,
b.Material_Name,
b.Material_Pattern,
b.Use_Flag,
{{Batch}},
case when a.Audit_State = 'V' then N'通过' when a.Audit_State = 'U' then N'不通过' when a.Audit_State = 'D' then N'不需审' else N'未审核' end
     as Audit_State,
a.In_Num
