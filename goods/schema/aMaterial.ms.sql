-- Goods and service items ("FW…"): one row per goods code.  The code is the key, so two
-- workstations creating goods at once can never both get the same code.
CREATE TABLE aMaterial (
  Material_ID       nvarchar(15) NOT NULL,
  Material_Name     nvarchar(120),
  Material_BigType  nvarchar(4),
  Material_TinyType nvarchar(4),
  Material_Unit     nvarchar(3),
  Material_Pattern  nvarchar(60),
  Use_Flag          nchar(1),
  mRemark           nvarchar(100),
  Cost_Price        float,
  Retail_Price      float,
  Job_Price         float,
  Lowest_Amt        float,
  M_Abbr            nvarchar(30),
  Lowest_Num        float,
  Top_Num           float,
  Color_ID          int,
  Bar_No            nvarchar(30),
  Create_Addr       nvarchar(60),
  Ware_No           nvarchar(20),
  Gen_Name          nvarchar(60),
  Authorize_No      nvarchar(300),
  ReagentType_ID    int,
  M_Weight          float,
  MidType_ID        nvarchar(4),
  Def_Num           float,
  IsAgentSale       nchar(2),
  Valid_Year        float,
  Reg_Mark          nvarchar(50),
  Pack_Num          float,
  MidPack_Num       float,
  First_Price       float,
  SelfDef_No        nvarchar(15),
  Gen_Abbr          nvarchar(10),
  In_Agio           float,
  Work_Price        float,
  RetailPrice_Per   float,
  IsODC             nchar(1),
  mFix_Per          float,
  Mid_Unit          nvarchar(6),
  Tiny_Unit         nvarchar(6),
  MateKind_Name     nvarchar(20),
  SelfDefKind_Name  nvarchar(20),
  MediKind_Name     nvarchar(20),
  mtInput_Date      datetime,
  Factory_Code      nvarchar(50),
  MediInsure_No     nvarchar(40),
  CertValidDate     nvarchar(10),
  SelfPay_Type      nchar(6),
  SelfPay_Rate      float,
  Mid_RetailPrice   float,
  Tiny_RetailPrice  float,
  Mate_ScoreRate    float,
  Pattern_Same      nvarchar(200),
  Mate_ScoreFix     float,
  Mate_PrizeFix     float,
  SellerLow_Price   float,
  mRemain_Num       float,
  CONSTRAINT PK_AMATERIAL PRIMARY KEY (Material_ID)
);
CREATE INDEX IDX_AMATERIAL1 ON aMaterial (M_Abbr);
CREATE INDEX IDX_AMATERIAL_CLASS ON aMaterial (Material_BigType, Material_TinyType);

-- The default service items.
INSERT INTO aMaterial (Material_ID, Material_Name, M_Abbr, Retail_Price, Material_BigType, MidType_ID,
                       Material_TinyType, Use_Flag, IsAgentSale, mtInput_Date)
  VALUES ('FW000000', N'挂号费', 'GHF', 2, 'FW', '-', '00', 'Y', N'否', getdate());
INSERT INTO aMaterial (Material_ID, Material_Name, M_Abbr, Retail_Price, Material_BigType, MidType_ID,
                       Material_TinyType, Use_Flag, IsAgentSale, mtInput_Date)
  VALUES ('FW000001', N'中药费', 'ZYF', 0, 'FW', '-', '00', 'Y', N'否', getdate());
INSERT INTO aMaterial (Material_ID, Material_Name, M_Abbr, Retail_Price, Material_BigType, MidType_ID,
                       Material_TinyType, Use_Flag, IsAgentSale, mtInput_Date)
  VALUES ('FW000002', N'西药费', 'XYF', 0, 'FW', '-', '00', 'Y', N'否', getdate());
