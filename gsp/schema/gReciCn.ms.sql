CREATE TABLE [dbo].[gReciCn] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [List_No] [int] NOT NULL,
  [Recipe_No] [varchar] (20) NULL,
  [RowNo] [int] NULL,
  [Material_ID] [varchar] (15) NULL,
  [Do_Num] [float] NULL,
  [Usage] [varchar] (1000) NULL,
  [Remark] [varchar] (100) NULL,
  [Unit_Price] [float] NULL,
  [Ji_Num] [int] NULL,
  [Unit_Num] [float] NULL,
  CONSTRAINT [PK_gReciCn] PRIMARY KEY CLUSTERED ([ComUnit_ID], [List_No])
);
