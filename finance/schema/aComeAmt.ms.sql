CREATE TABLE [dbo].[aComeAmt] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [ComeNo] [int] NOT NULL,
  [Client_ID] [varchar] (12) NULL,
  [Come_Date] [datetime] NULL,
  [Come_Amt] [float] NULL,
  [CheQue_No] [varchar] (15) NULL,
  [Invoice_No] [varchar] (15) NULL,
  [Input_Man] [varchar] (20) NULL,
  [Input_Date] [datetime] NULL,
  [Remark] [varchar] (200) NULL,
  [Come_Type] [char] (1) NULL,
  CONSTRAINT [PK_aComeAmt] PRIMARY KEY CLUSTERED ([ComUnit_ID], [ComeNo])
);
