CREATE TABLE [dbo].[r_SupplierPay] (
  [Supplier_Com] [varchar] (60) NOT NULL,
  [sShouldPay_Amt] [float] NULL,
  [sPay_Amt] [float] NULL,
  [sSurplus_Amt] [float] NULL,
  [SupplierCom_ID] [varchar] (12) NULL
);
