-- Goods with the names of their classes, unit, colour and dosage form; state flags as text.
CREATE VIEW V_aMaterial (MATERIAL_ID, MATERIAL_NAME, M_ABBR, M_WEIGHT, DEF_NUM, MFIX_PER,
    MATERIAL_BIGTYPE, MATERIALBIGTYPE_NAME, GEN_ABBR, IN_AGIO, WORK_PRICE, MATERIAL_TINYTYPE,
    MATERIALTINYTYPE_NAME, MIDTYPE_ID, MIDTYPE_NAME, MATERIAL_UNIT, MATERIALUNIT_NAME, SELFDEF_NO,
    RETAILPRICE_PER, VALID_YEAR, REG_MARK, PACK_NUM, MIDPACK_NUM, FIRST_PRICE, MATERIAL_PATTERN, COST_PRICE,
    RETAIL_PRICE, JOB_PRICE, ISAGENTSALE, LOWEST_AMT, MREMARK, LOWEST_NUM, TOP_NUM, mRemain_Num, COLOR_ID,
    COLOR_NAME, BAR_NO, CREATE_ADDR, WARE_NO, GEN_NAME, AUTHORIZE_NO, REAGENTTYPE_NAME, REAGENTTYPE_ID,
    USE_FLAG, ISODC, Mid_Unit, Tiny_Unit, MateKind_Name, SelfDefKind_Name, MediKind_Name, mtInput_Date,
    Factory_Code, MediInsure_No, CertValidDate, SelfPay_Type, SelfPay_Rate, Mid_RetailPrice,
    Tiny_RetailPrice, Mate_ScoreRate, Mate_ScoreFix, Mate_PrizeFix, Pattern_Same, SellerLow_Price) AS
select a.Material_ID, a.Material_Name, a.M_Abbr, a.M_Weight, a.Def_Num, a.mFix_Per,
       a.Material_BigType, c.MaterialBigType_Name, a.Gen_Abbr, a.In_Agio, a.Work_Price, a.Material_TinyType,
       d.MaterialTinyType_Name, a.MidType_ID, i.MidType_Name, a.Material_Unit, e.MaterialUnit_Name, a.SelfDef_No,
       a.RetailPrice_Per, a.Valid_Year, a.Reg_Mark, a.Pack_Num, a.MidPack_Num, a.First_Price, a.Material_Pattern,
       a.Cost_Price, a.Retail_Price, a.Job_Price,
       case when a.IsAgentSale = N'是' then N'是' else N'否' end,
       a.Lowest_Amt, a.mRemark, a.Lowest_Num, a.Top_Num, a.mRemain_Num, g.Color_ID,
       g.Color_Name, a.Bar_No, a.Create_Addr, a.Ware_No, a.Gen_Name, a.Authorize_No, h.ReagentType_Name,
       a.ReagentType_ID,
       case when a.Use_Flag = 'Y' then N'使用' when a.Use_Flag = 'S' then N'禁用' else N'作废' end,
       case when a.IsODC = 'Y' then N'是' else N'否' end,
       a.Mid_Unit, a.Tiny_Unit, a.MateKind_Name, a.SelfDefKind_Name, a.MediKind_Name, a.mtInput_Date,
       a.Factory_Code, a.MediInsure_No, a.CertValidDate, a.SelfPay_Type, a.SelfPay_Rate, a.Mid_RetailPrice,
       a.Tiny_RetailPrice, a.Mate_ScoreRate, a.Mate_ScoreFix, a.Mate_PrizeFix, a.Pattern_Same, a.SellerLow_Price
from aMaterial a
left join cMaterialBigType c on a.Material_BigType = c.MaterialBigType_ID
left join cMidType i on a.Material_BigType = i.MaterialBigType_ID and a.MidType_ID = i.MidType_ID
left join cMaterialTinyType d on a.Material_BigType = d.MaterialBigType_ID and a.MidType_ID = d.MidType_ID
     and a.Material_TinyType = d.MaterialTinyType_ID
left join cMaterialUnit e on a.Material_Unit = e.MaterialUnit_ID
left join cColor g on a.Color_ID = g.Color_ID
left join cReagentType h on a.ReagentType_ID = h.ReagentType_ID;
