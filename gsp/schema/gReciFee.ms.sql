CREATE TABLE [dbo].[gReciFee] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [List_No] [int] NOT NULL,
  [Fee_No] [varchar] (20) NULL,
  [RowNo] [int] NULL,
  [Material_ID] [varchar] (15) NULL,
  [Fee_Amt] [float] NULL,
  [Remark] [varchar] (100) NULL,
  CONSTRAINT [PK_gReciFee] PRIMARY KEY CLUSTERED ([ComUnit_ID], [List_No])
);
