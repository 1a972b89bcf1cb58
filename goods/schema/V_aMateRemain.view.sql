-- One row per stock batch for the goods pickers: goods with unit and colour names, the store,
-- the raw state codes and the stock of the batch.

CREATE VIEW V_aMateRemain (ComUnit_ID, Material_ID, Material_Name, M_Abbr, Gen_Name, Gen_Abbr, Material_Pattern, MaterialUnit_Name, Create_Addr,
    Cost_Price, Retail_Price, Job_Price, Lowest_Amt, Bar_No, SelfDef_No, Use_Flag, StorePos_ID, StorePos_Name, Color_Name,
    Audit_State, Remain_Num, Factory_Code, Pack_Num, MidPack_Num, mFix_Per) AS
select a.ComUnit_ID, a.Material_ID, b.Material_Name, b.M_Abbr, b.Gen_Name, b.Gen_Abbr, b.Material_Pattern,
       e.MaterialUnit_Name, b.Create_Addr, b.Cost_Price, b.Retail_Price, b.Job_Price, b.Lowest_Amt, b.Bar_No,
       b.SelfDef_No, b.Use_Flag, a.StorePos_ID, p.StorePos_Name, g.Color_Name, a.Audit_State,
       a.In_Num - a.Out_Num, b.Factory_Code, b.Pack_Num, b.MidPack_Num, b.mFix_Per
from aAuditor a
left join aMaterial b on a.Material_ID = b.Material_ID
left join cMaterialUnit e on b.Material_Unit = e.MaterialUnit_ID
left join cColor g on b.Color_ID = g.Color_ID
left join aStorePos p on a.ComUnit_ID = p.ComUnit_ID and a.StorePos_ID = p.StorePos_ID;
