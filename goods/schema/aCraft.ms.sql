CREATE TABLE [dbo].[aCraft] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [List_No] [int] NOT NULL,
  [Material_ID] [varchar] (15) NULL,
  [Craft_Num] [float] NULL,
  [Remark] [varchar] (200) NULL,
  CONSTRAINT [PK_aCraft] PRIMARY KEY CLUSTERED ([ComUnit_ID], [List_No])
);
