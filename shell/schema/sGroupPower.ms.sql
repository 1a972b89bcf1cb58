-- The permission codes a group holds, one row per code.
CREATE TABLE [dbo].[sGroupPower] (
  [Group_ID] [varchar] (5) NOT NULL,
  [Function_ID] [char] (2) NOT NULL,
  CONSTRAINT [PK_sGroupPower] PRIMARY KEY ([Group_ID], [Function_ID])
);
