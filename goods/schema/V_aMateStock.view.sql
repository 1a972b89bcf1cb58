-- The stock of every goods item per unit and store, summed over its batches first so that the
-- goods pickers group a few narrow rows, with the goods' names and codes.

CREATE VIEW V_aMateStock (ComUnit_ID, Material_ID, Material_Name, M_Abbr, Gen_Name, Gen_Abbr, Material_Pattern, MaterialUnit_Name, Create_Addr,
    Cost_Price, Retail_Price, Job_Price, Lowest_Amt, Bar_No, SelfDef_No, Use_Flag, StorePos_ID, StorePos_Name, Color_Name,
    Remain_Num, Factory_Code, Pack_Num, MidPack_Num, mFix_Per) AS
select s.ComUnit_ID, s.Material_ID, b.Material_Name, b.M_Abbr, b.Gen_Name, b.Gen_Abbr, b.Material_Pattern,
       e.MaterialUnit_Name, b.Create_Addr, b.Cost_Price, b.Retail_Price, b.Job_Price, b.Lowest_Amt, b.Bar_No,
       b.SelfDef_No, b.Use_Flag, s.StorePos_ID, p.StorePos_Name, g.Color_Name, s.Remain_Num, b.Factory_Code,
       b.Pack_Num, b.MidPack_Num, b.mFix_Per
from (select ComUnit_ID, Material_ID, StorePos_ID, sum(In_Num - Out_Num) as Remain_Num
      from aAuditor group by ComUnit_ID, Material_ID, StorePos_ID) s
left join aMaterial b on s.Material_ID = b.Material_ID
left join cMaterialUnit e on b.Material_Unit = e.MaterialUnit_ID
left join cColor g on b.Color_ID = g.Color_ID
left join aStorePos p on s.ComUnit_ID = p.ComUnit_ID and s.StorePos_ID = p.StorePos_ID;
