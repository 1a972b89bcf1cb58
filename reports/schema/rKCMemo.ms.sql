CREATE TABLE [dbo].[rKCMemo] (
  [Biz_Date] [datetime] NOT NULL,
  [Material_ID] [varchar] (15) NOT NULL,
  [Ku_Num] [float] NULL,
  [Ku_Amt] [float] NULL,
  CONSTRAINT [PK_rKCMemo] PRIMARY KEY CLUSTERED ([Biz_Date], [Material_ID])
);
