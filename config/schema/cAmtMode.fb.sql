-- Payment modes. -1 is the stored-value card and 0 owing; -1, 0, 1, 2 and 5 are system codes.
CREATE TABLE cAmtMode (
  AmtMode_ID int NOT NULL,
  AmtMode_Name varchar(20),
  CONSTRAINT PK_cAmtMode_1 PRIMARY KEY (AmtMode_ID)
);
-- Seed rows, written when the table is made.
INSERT INTO cAmtMode (AmtMode_ID, AmtMode_Name) VALUES (1, '现金');
INSERT INTO cAmtMode (AmtMode_ID, AmtMode_Name) VALUES (2, '信用卡付');
INSERT INTO cAmtMode (AmtMode_ID, AmtMode_Name) VALUES (3, '内部委托');
INSERT INTO cAmtMode (AmtMode_ID, AmtMode_Name) VALUES (4, '支票');
INSERT INTO cAmtMode (AmtMode_ID, AmtMode_Name) VALUES (5, '未付款');
INSERT INTO cAmtMode (AmtMode_ID, AmtMode_Name) VALUES (6, '汇票');
INSERT INTO cAmtMode (AmtMode_ID, AmtMode_Name) VALUES (7, '电汇');
INSERT INTO cAmtMode (AmtMode_ID, AmtMode_Name) VALUES (8, '委托收款');
INSERT INTO cAmtMode (AmtMode_ID, AmtMode_Name) VALUES (9, '异地托收承付');
-- System rows: every upgrade adds the missing ones.
INSERT INTO cAmtMode (AmtMode_ID, AmtMode_Name) SELECT 0, '欠款' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM cAmtMode WHERE AmtMode_ID = 0);
INSERT INTO cAmtMode (AmtMode_ID, AmtMode_Name) SELECT -1, '储值卡刷卡' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM cAmtMode WHERE AmtMode_ID = -1);
