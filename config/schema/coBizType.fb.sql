-- Sales business types; 1 and 2 are system codes.
CREATE TABLE coBizType (
  oBizType_ID int NOT NULL,
  oBizType_Name varchar(20),
  CONSTRAINT PK_coBizType_1 PRIMARY KEY (oBizType_ID)
);
-- Seed rows, written when the table is made.
INSERT INTO coBizType (oBizType_ID, oBizType_Name) VALUES (3, '直销');
INSERT INTO coBizType (oBizType_ID, oBizType_Name) VALUES (4, '内部委托');
-- System rows: every upgrade adds the missing ones.
INSERT INTO coBizType (oBizType_ID, oBizType_Name) SELECT 1, '批发' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM coBizType WHERE oBizType_ID = 1);
INSERT INTO coBizType (oBizType_ID, oBizType_Name) SELECT 2, '零售' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM coBizType WHERE oBizType_ID = 2);
UPDATE OR INSERT INTO coBizType (oBizType_ID, oBizType_Name) VALUES (5, '销售退货') MATCHING (oBizType_ID);
