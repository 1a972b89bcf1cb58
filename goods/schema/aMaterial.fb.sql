-- Goods and service items ("FW…"): one row per goods code.  The code is the key, so two
-- workstations creating goods at once can never both get the same code.
CREATE TABLE aMaterial (
  Material_ID       VARCHAR(15) NOT NULL,
  Material_Name     VARCHAR(120),
  Material_BigType  VARCHAR(4),
  Material_TinyType VARCHAR(4),
  Material_Unit     VARCHAR(3),
  Material_Pattern  VARCHAR(60),
  Use_Flag          CHAR(1),
  mRemark           VARCHAR(100),
  Cost_Price        DOUBLE PRECISION,
  Retail_Price      DOUBLE PRECISION,
  Job_Price         DOUBLE PRECISION,
  Lowest_Amt        DOUBLE PRECISION,
  M_Abbr            VARCHAR(30),
  Lowest_Num        DOUBLE PRECISION,
  Top_Num           DOUBLE PRECISION,
  Color_ID          INTEGER,
  Bar_No            VARCHAR(30),
  Create_Addr       VARCHAR(60),
  Ware_No           VARCHAR(20),
  Gen_Name          VARCHAR(60),
  Authorize_No      VARCHAR(300),
  ReagentType_ID    INTEGER,
  M_Weight          DOUBLE PRECISION,
  MidType_ID        VARCHAR(4),
  Def_Num           DOUBLE PRECISION,
  IsAgentSale       CHAR(2),
  Valid_Year        DOUBLE PRECISION,
  Reg_Mark          VARCHAR(50),
  Pack_Num          DOUBLE PRECISION,
  MidPack_Num       DOUBLE PRECISION,
  First_Price       DOUBLE PRECISION,
  SelfDef_No        VARCHAR(15),
  Gen_Abbr          VARCHAR(10),
  In_Agio           DOUBLE PRECISION,
  Work_Price        DOUBLE PRECISION,
  RetailPrice_Per   DOUBLE PRECISION,
  IsODC             CHAR(1),
  mFix_Per          DOUBLE PRECISION,
  Mid_Unit          VARCHAR(6),
  Tiny_Unit         VARCHAR(6),
  MateKind_Name     VARCHAR(20),
  SelfDefKind_Name  VARCHAR(20),
  MediKind_Name     VARCHAR(20),
  mtInput_Date      TIMESTAMP,
  Factory_Code      VARCHAR(50),
  MediInsure_No     VARCHAR(40),
  CertValidDate     VARCHAR(10),
  SelfPay_Type      CHAR(6),
  SelfPay_Rate      FLOAT,
  Mid_RetailPrice   FLOAT,
  Tiny_RetailPrice  FLOAT,
  Mate_ScoreRate    FLOAT,
  Pattern_Same      VARCHAR(200),
  Mate_ScoreFix     FLOAT,
  Mate_PrizeFix     FLOAT,
  SellerLow_Price   FLOAT,
  mRemain_Num       DOUBLE PRECISION,
  CONSTRAINT PK_AMATERIAL PRIMARY KEY (Material_ID)
);
CREATE INDEX IDX_AMATERIAL1 ON aMaterial (M_Abbr);
CREATE INDEX IDX_AMATERIAL_CLASS ON aMaterial (Material_BigType, Material_TinyType);

-- The default service items.
INSERT INTO aMaterial (Material_ID, Material_Name, M_Abbr, Retail_Price, Material_BigType, MidType_ID,
                       Material_TinyType, Use_Flag, IsAgentSale, mtInput_Date)
  VALUES ('FW000000', '挂号费', 'GHF', 2, 'FW', '-', '00', 'Y', '否', CURRENT_TIMESTAMP);
INSERT INTO aMaterial (Material_ID, Material_Name, M_Abbr, Retail_Price, Material_BigType, MidType_ID,
                       Material_TinyType, Use_Flag, IsAgentSale, mtInput_Date)
  VALUES ('FW000001', '中药费', 'ZYF', 0, 'FW', '-', '00', 'Y', '否', CURRENT_TIMESTAMP);
INSERT INTO aMaterial (Material_ID, Material_Name, M_Abbr, Retail_Price, Material_BigType, MidType_ID,
                       Material_TinyType, Use_Flag, IsAgentSale, mtInput_Date)
  VALUES ('FW000002', '西药费', 'XYF', 0, 'FW', '-', '00', 'Y', '否', CURRENT_TIMESTAMP);
