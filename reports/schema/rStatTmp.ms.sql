CREATE TABLE [dbo].[rStatTmp] (
  [ComUnit_ID] [varchar] (15) NULL,
  [List_No] [int] NULL,
  [Item_ID] [varchar] (15) NULL,
  [Amt_1] [float] NULL,
  [Amt_2] [float] NULL,
  [Amt_3] [float] NULL,
  [Amt_4] [float] NULL,
  [Amt_5] [float] NULL,
  [Amt_6] [float] NULL,
  [Amt_7] [float] NULL,
  [Amt_8] [float] NULL,
  [Amt_9] [float] NULL
);
CREATE INDEX IDX_RSTATTMP1 ON rStatTmp (Item_ID);
