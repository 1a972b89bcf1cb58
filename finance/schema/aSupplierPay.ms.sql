CREATE TABLE [dbo].[aSupplierPay] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [ListNo] [int] NOT NULL,
  [Supplier_Com] [varchar] (12) NULL,
  [CheQue_No] [varchar] (15) NULL,
  [sPay_Date] [datetime] NULL,
  [sPay_Amt] [float] NULL,
  [SupRemark] [varchar] (200) NULL,
  [PayType_ID] [int] NULL,
  [HandleMan] [varchar] (20) NULL,
  [pReal_Amt] [float] NULL,
  [Input_Man] [varchar] (20) NULL,
  [Input_Date] [datetime] NULL,
  [InListNo] [varchar] (15) NULL,
  [Rid_Amt2] [float] NULL,
  [RidMark2] [char] (1) NULL,
  [GoNo] [int] NULL,
  CONSTRAINT [PK_aSupplierPay] PRIMARY KEY CLUSTERED ([ComUnit_ID], [ListNo])
);
