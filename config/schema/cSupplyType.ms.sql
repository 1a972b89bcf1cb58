-- Supplier types; codes are exactly two characters.
CREATE TABLE [dbo].[cSupplyType] (
  [SupplyType_ID] [varchar] (5) NOT NULL,
  [SupplyType_Name] [varchar] (20) NULL,
  CONSTRAINT [PK_cSupplyType_1] PRIMARY KEY ([SupplyType_ID])
);
