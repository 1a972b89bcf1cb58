-- Operation log of a remote warehouse, received with its data exchange files.
CREATE TABLE [dbo].[skLog] (
  [LogID] [int] NOT NULL ,
  [Opr_Date] [datetime] NOT NULL ,
  [Operator_Name] [varchar] (12) NOT NULL ,
  [Opr_Text] [varchar] (100) NOT NULL ,
  CONSTRAINT [PK_skLog] PRIMARY KEY CLUSTERED ([LogID])
);
