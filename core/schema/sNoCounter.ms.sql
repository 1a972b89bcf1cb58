-- The last counter handed out per company unit, number kind and number head (prefix, date
-- part and separator).
CREATE TABLE [dbo].[sNoCounter] (
  [ComUnit_ID] [varchar] (15) NOT NULL ,
  [Kind] [varchar] (20) NOT NULL ,
  [Head] [varchar] (40) NOT NULL ,
  [Last_Counter] [bigint] NOT NULL ,
  CONSTRAINT [PK_sNoCounter] PRIMARY KEY CLUSTERED ([ComUnit_ID], [Kind], [Head])
);
