-- Operator groups: each holds a set of permission codes in sGroupPower.
CREATE TABLE [dbo].[sGroup] (
  [Group_ID] [varchar] (5) NOT NULL,
  [Group_Name] [varchar] (50) NULL,
  CONSTRAINT [PK_sGroup] PRIMARY KEY ([Group_ID])
);
