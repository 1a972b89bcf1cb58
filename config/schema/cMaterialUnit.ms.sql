-- Units of measure; two-digit codes from "01".
CREATE TABLE [dbo].[cMaterialUnit] (
  [MaterialUnit_ID] [varchar] (5) NOT NULL,
  [MaterialUnit_Name] [varchar] (60) NULL,
  CONSTRAINT [PK_cMaterialUnit_1] PRIMARY KEY ([MaterialUnit_ID])
);
