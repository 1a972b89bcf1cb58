CREATE TABLE [dbo].[rUnSalableWarn] (
  [In_Date] [datetime] NULL,
  [SupplierCom_ID] [varchar] (12) NULL,
  [Material_ID] [varchar] (15) NULL,
  [Batch_No] [varchar] (15) NULL,
  [Valid_Date] [varchar] (20) NULL,
  [Create_Date] [datetime] NULL,
  [Remain_Num] [float] NULL,
  [Sale_Num] [float] NULL,
  [Sale_Percent] [float] NULL,
  [StorePos_ID] [int] NULL
);
