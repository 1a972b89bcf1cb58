-- Operators who may log in.  Pwd holds a salted slow hash of the password ("" until the
-- operator sets one at the first login); the super administrator ADMIN always exists.
CREATE TABLE [dbo].[sOperator] (
  [Operator_ID] [varchar] (20) NOT NULL,
  [Operator_Name] [nvarchar] (20) NULL,
  [Pwd] [varchar] (120) NULL DEFAULT '',
  [Group_ID] [varchar] (5) NULL,
  [IdentityType] [nvarchar] (30) NULL,
  CONSTRAINT [PK_sOperator] PRIMARY KEY ([Operator_ID])
);
INSERT INTO sOperator (Operator_ID, Operator_Name, Pwd) VALUES ('ADMIN', N'超级管理员', '');
