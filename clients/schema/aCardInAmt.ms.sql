CREATE TABLE [dbo].[aCardInAmt] (
  [ListNo] [int] NOT NULL,
  [ComUnit_ID] [varchar] (15) NULL,
  [Leaguer_Card] [varchar] (20) NULL,
  [ThisAdd_Amt] [float] NULL,
  [Card_Agio] [float] NULL,
  [Input_Date] [datetime] NULL,
  [Input_Man] [varchar] (20) NULL,
  [Remark] [varchar] (80) NULL,
  CONSTRAINT [PK_aCardInAmt] PRIMARY KEY CLUSTERED ([ListNo])
);
