CREATE TABLE [dbo].[aCashFlow] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [List_No] [int] NOT NULL,
  [Biz_Type] [varchar] (20) NULL,
  [Biz_Time] [datetime] NULL,
  [Add_Amt] [float] NULL,
  [Rid_Amt] [float] NULL,
  [HoldAmt] [float] NULL,
  [Input_Man] [varchar] (20) NULL,
  [Remark] [varchar] (200) NULL,
  CONSTRAINT [PK_aCashFlow] PRIMARY KEY CLUSTERED ([ComUnit_ID], [List_No])
);
