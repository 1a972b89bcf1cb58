CREATE TABLE [dbo].[rInvoiceNum] (
  [Co_Seller] [varchar] (10) NULL,
  [Client_ID] [varchar] (12) NULL,
  [Client_Name] [varchar] (80) NULL,
  [Client_Property] [varchar] (100) NULL,
  [Material_ID] [varchar] (15) NULL,
  [Material_Name] [varchar] (120) NULL,
  [Material_Pattern] [varchar] (60) NULL,
  [PerOut_Num] [float] NULL,
  [InVoice_Num] [float] NULL,
  [InVoice_UnNum] [float] NULL,
  [InVoice_BackNum] [float] NULL
);
