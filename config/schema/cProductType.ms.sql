-- Product models.
CREATE TABLE [dbo].[cProductType] (
  [ProductType_ID] [varchar] (5) NOT NULL,
  [ProductType_Name] [varchar] (60) NULL,
  CONSTRAINT [PK_cProductType_1] PRIMARY KEY ([ProductType_ID])
);
