CREATE TABLE [dbo].[aStuff] (
  [Stuff_ID] [int] NOT NULL,
  [Stuff_Name] [varchar] (20) NULL,
  [Stuff_Abbr] [varchar] (10) NULL,
  [Stuff_No] [varchar] (15) NULL,
  [Duty] [varchar] (16) NULL,
  [Tel] [varchar] (30) NULL,
  [Stuff_Addr] [varchar] (100) NULL,
  [Remark] [varchar] (100) NULL,
  CONSTRAINT [PK_aStuff] PRIMARY KEY CLUSTERED ([Stuff_ID])
);
