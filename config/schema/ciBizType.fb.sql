-- Purchase business types (read only).
CREATE TABLE ciBizType (
  iBizType_ID int NOT NULL,
  iBizType_Name varchar(20),
  CONSTRAINT PK_ciBizType_1 PRIMARY KEY (iBizType_ID)
);
-- System rows: every upgrade adds the missing ones.
UPDATE OR INSERT INTO ciBizType (iBizType_ID, iBizType_Name) VALUES (1, '市场采购') MATCHING (iBizType_ID);
UPDATE OR INSERT INTO ciBizType (iBizType_ID, iBizType_Name) VALUES (2, '厂家采购') MATCHING (iBizType_ID);
UPDATE OR INSERT INTO ciBizType (iBizType_ID, iBizType_Name) VALUES (3, '返厂退货') MATCHING (iBizType_ID);
