-- Expense types; codes 0 to 5 are system codes.
CREATE TABLE cPayType (
  PayType_ID int NOT NULL,
  PayType_Name varchar(20),
  CONSTRAINT PK_cPayType_1 PRIMARY KEY (PayType_ID)
);
-- Seed rows, written when the table is made.
INSERT INTO cPayType (PayType_ID, PayType_Name) VALUES (1, '经营支出');
INSERT INTO cPayType (PayType_ID, PayType_Name) VALUES (2, '支付欠款');
INSERT INTO cPayType (PayType_ID, PayType_Name) VALUES (3, '日常费用');
INSERT INTO cPayType (PayType_ID, PayType_Name) VALUES (4, '借出款项');
-- System rows: every upgrade adds the missing ones.
INSERT INTO cPayType (PayType_ID, PayType_Name) SELECT 0, '期初应付款' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM cPayType WHERE PayType_ID = 0);
UPDATE OR INSERT INTO cPayType (PayType_ID, PayType_Name) VALUES (5, '预付款') MATCHING (PayType_ID);
