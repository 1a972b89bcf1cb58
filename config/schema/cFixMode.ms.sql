-- Repair modes.
CREATE TABLE [dbo].[cFixMode] (
  [FixMode_ID] [int] NOT NULL,
  [FixMode_Name] [varchar] (20) NULL,
  CONSTRAINT [PK_cFixMode_1] PRIMARY KEY ([FixMode_ID])
);
