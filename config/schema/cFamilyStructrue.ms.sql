-- Family structures of client records.
CREATE TABLE [dbo].[cFamilyStructrue] (
  [FamilyStructrue_ID] [varchar] (5) NOT NULL,
  [FamilyStructrue_Name] [varchar] (60) NULL,
  CONSTRAINT [PK_cFamilyStructrue_1] PRIMARY KEY ([FamilyStructrue_ID])
);
