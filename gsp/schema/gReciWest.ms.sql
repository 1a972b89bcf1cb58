CREATE TABLE [dbo].[gReciWest] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [List_No] [int] NOT NULL,
  [wRecipe_No] [varchar] (20) NULL,
  [RowNo] [int] NULL,
  [Material_ID] [varchar] (15) NULL,
  [Do_Num] [float] NULL,
  [Sum_Num] [float] NULL,
  [Usage] [varchar] (1000) NULL,
  [Unit_Price] [float] NULL,
  [Remark] [varchar] (100) NULL,
  [DoNum_Unit] [varchar] (10) NULL,
  CONSTRAINT [PK_gReciWest] PRIMARY KEY CLUSTERED ([ComUnit_ID], [List_No])
);
