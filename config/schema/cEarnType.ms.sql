-- Income types; codes 0 to 5 are system codes.
CREATE TABLE [dbo].[cEarnType] (
  [EarnType_ID] [int] NOT NULL,
  [EarnType_Name] [varchar] (20) NULL,
  CONSTRAINT [PK_cEarnType_1] PRIMARY KEY ([EarnType_ID])
);
-- Seed rows, written when the table is made.
INSERT INTO cEarnType (EarnType_ID, EarnType_Name) VALUES (1, '经营收入');
INSERT INTO cEarnType (EarnType_ID, EarnType_Name) VALUES (2, '借入款项');
INSERT INTO cEarnType (EarnType_ID, EarnType_Name) VALUES (3, '收回欠款');
-- System rows: every upgrade adds the missing ones.
IF NOT EXISTS (SELECT 1 FROM cEarnType WHERE EarnType_ID = 0)
  INSERT INTO cEarnType (EarnType_ID, EarnType_Name) VALUES (0, '期初应收款');
IF NOT EXISTS (SELECT 1 FROM cEarnType WHERE EarnType_ID = 4)
  INSERT INTO cEarnType (EarnType_ID, EarnType_Name) VALUES (4, '预收款项');
IF NOT EXISTS (SELECT 1 FROM cEarnType WHERE EarnType_ID = 5)
  INSERT INTO cEarnType (EarnType_ID, EarnType_Name) VALUES (5, '应收欠款');
