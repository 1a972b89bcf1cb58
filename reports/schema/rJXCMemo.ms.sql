CREATE TABLE [dbo].[rJXCMemo] (
  [ListNo] [int] IDENTITY (1, 1) NOT NULL,
  [Biz_Date] [datetime] NULL,
  [Material_ID] [varchar] (15) NULL,
  [BillType_ID] [int] NULL,
  [BillType_Name] [varchar] (20) NULL,
  [Biz_Num] [float] NULL,
  [Biz_Amt] [float] NULL,
  [Ku_Num] [float] NULL,
  [Ku_Amt] [float] NULL,
  CONSTRAINT [PK_rJXCMemo] PRIMARY KEY CLUSTERED ([ListNo])
);
