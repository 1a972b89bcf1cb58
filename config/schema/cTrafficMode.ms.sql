-- Transport modes.
CREATE TABLE [dbo].[cTrafficMode] (
  [TrafficMode_ID] [int] NOT NULL,
  [TrafficMode_Name] [varchar] (20) NULL,
  CONSTRAINT [PK_cTrafficMode_1] PRIMARY KEY ([TrafficMode_ID])
);
-- Seed rows, written when the table is made.
INSERT INTO cTrafficMode (TrafficMode_ID, TrafficMode_Name) VALUES (1, '中铁快运');
