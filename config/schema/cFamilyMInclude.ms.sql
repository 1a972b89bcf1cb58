-- Family monthly income bands of client records.
CREATE TABLE [dbo].[cFamilyMInclude] (
  [FamilyMInclude_ID] [varchar] (5) NOT NULL,
  [FamilyMInclude_Name] [varchar] (60) NULL,
  CONSTRAINT [PK_cFamilyMInclude_1] PRIMARY KEY ([FamilyMInclude_ID])
);
