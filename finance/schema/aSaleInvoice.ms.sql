CREATE TABLE [dbo].[aSaleInvoice] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [Order_ID] [int] NOT NULL,
  [RowNo] [int] NOT NULL,
  [OutBase_No] [varchar] (15) NOT NULL,
  [Material_ID] [varchar] (15) NULL,
  [InVoice_Date] [datetime] NULL,
  [InVoice_Num] [float] NULL,
  [Remark] [varchar] (100) NULL,
  [InVoice_Man] [varchar] (20) NULL,
  [Sale_InVoiceNo] [varchar] (30) NULL,
  [Back_AmtDates] [varchar] (100) NULL,
  [InVoice_Type] [varchar] (20) NULL,
  CONSTRAINT [PK_aSaleInvoice] PRIMARY KEY CLUSTERED ([ComUnit_ID], [Order_ID], [RowNo])
);
