-- Settlement modes of clients.
CREATE TABLE [dbo].[cBalanceMode] (
  [BalanceMode_ID] [int] NOT NULL,
  [BalanceMode_Name] [varchar] (20) NULL,
  CONSTRAINT [PK_cBalanceMode_1] PRIMARY KEY ([BalanceMode_ID])
);
