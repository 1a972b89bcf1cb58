CREATE TABLE [dbo].[aGoAmt] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [GoNo] [int] NOT NULL,
  [SupplierCom_ID] [varchar] (12) NULL,
  [Go_Date] [datetime] NULL,
  [Go_Amt] [float] NULL,
  [CheQue_No] [varchar] (15) NULL,
  [Invoice_No] [varchar] (15) NULL,
  [Input_Man] [varchar] (20) NULL,
  [Input_Date] [datetime] NULL,
  [Remark] [varchar] (200) NULL,
  [Go_Type] [char] (1) NULL,
  [Modify_Date] [datetime] NULL,
  CONSTRAINT [PK_aGoAmt] PRIMARY KEY CLUSTERED ([ComUnit_ID], [GoNo])
);
