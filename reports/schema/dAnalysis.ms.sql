CREATE TABLE [dbo].[dAnalysis] (
  [dAna_ID] [int] NULL,
  [TypeID] [varchar] (10) NOT NULL,
  [TypeName] [varchar] (50) NULL,
  [Type_Num] [float] NULL,
  [Num_Per] [float] NULL,
  [Type_Amt] [float] NULL,
  [Amt_Per] [float] NULL,
  [Type_Amt2] [float] NULL,
  [Amt_Per2] [float] NULL,
  [Type_Amt3] [float] NULL,
  [Amt_Per3] [float] NULL,
  [Type_Amt4] [float] NULL,
  [Amt_Per4] [float] NULL,
  CONSTRAINT [PK_dAnalysis] PRIMARY KEY CLUSTERED ([TypeID])
);
