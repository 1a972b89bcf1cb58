CREATE TABLE [dbo].[aCheck] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [List_No] [int] NOT NULL,
  [Chk_No] [varchar] (15) NULL,
  [Chk_Date] [datetime] NULL,
  [StorePos_ID] [int] NULL,
  [Chk_Man] [varchar] (20) NULL,
  [Input_Man] [varchar] (20) NULL,
  [Input_Date] [datetime] NULL,
  [Remark] [varchar] (200) NULL,
  [Row_No] [int] NULL,
  [Material_ID] [varchar] (15) NULL,
  [Remain_Num] [float] NULL,
  [Chk_Num] [float] NULL,
  [Row_Remark] [varchar] (100) NULL,
  [Batch_No] [varchar] (15) NULL,
  [Valid_Date] [varchar] (20) NULL,
  CONSTRAINT [PK_aCheck] PRIMARY KEY CLUSTERED ([ComUnit_ID], [List_No])
);
