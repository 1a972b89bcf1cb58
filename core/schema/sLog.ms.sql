-- Operation log: deletions and changes of saved documents, one row per detail line.
CREATE TABLE [dbo].[sLog] (
  [LogID] [int] NOT NULL ,
  [Opr_Date] [datetime] NOT NULL ,
  [Operator_Name] [varchar] (12) NOT NULL ,
  [Opr_Text] [varchar] (100) NOT NULL ,
  CONSTRAINT [PK_sLog] PRIMARY KEY CLUSTERED ([LogID])
);
CREATE INDEX sLog_Date ON sLog (Opr_Date);
