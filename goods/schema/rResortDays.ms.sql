CREATE TABLE [dbo].[rResortDays] (
  [ComUnit_ID] [varchar] (15) NULL,
  [Material_ID] [varchar] (15) NULL,
  [StorePos_ID] [int] NULL,
  [SupplierCom_ID] [varchar] (12) NULL,
  [Batch_No] [varchar] (15) NULL,
  [Valid_Date] [varchar] (20) NULL,
  [Create_Date] [datetime] NULL,
  [In_Date] [datetime] NULL,
  [Remain_Num] [float] NULL,
  [Resort_Days] [int] NULL,
  [RDList_No] [int] NULL,
  [RDInWare_No] [varchar] (15) NULL
);
