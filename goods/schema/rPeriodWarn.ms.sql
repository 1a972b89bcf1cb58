CREATE TABLE [dbo].[rPeriodWarn] (
  [Material_ID] [varchar] (15) NULL,
  [Batch_No] [varchar] (15) NULL,
  [Valid_Date] [varchar] (20) NULL,
  [Create_Date] [datetime] NULL,
  [Owe_Num] [float] NULL
);
