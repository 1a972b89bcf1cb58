-- Purchase business types (read only).
CREATE TABLE [dbo].[ciBizType] (
  [iBizType_ID] [int] NOT NULL,
  [iBizType_Name] [varchar] (20) NULL,
  CONSTRAINT [PK_ciBizType_1] PRIMARY KEY ([iBizType_ID])
);
-- System rows: every upgrade adds the missing ones.
IF EXISTS (SELECT 1 FROM ciBizType WHERE iBizType_ID = 1)
  UPDATE ciBizType SET iBizType_Name = '市场采购' WHERE iBizType_ID = 1
ELSE INSERT INTO ciBizType (iBizType_ID, iBizType_Name) VALUES (1, '市场采购');
IF EXISTS (SELECT 1 FROM ciBizType WHERE iBizType_ID = 2)
  UPDATE ciBizType SET iBizType_Name = '厂家采购' WHERE iBizType_ID = 2
ELSE INSERT INTO ciBizType (iBizType_ID, iBizType_Name) VALUES (2, '厂家采购');
IF EXISTS (SELECT 1 FROM ciBizType WHERE iBizType_ID = 3)
  UPDATE ciBizType SET iBizType_Name = '返厂退货' WHERE iBizType_ID = 3
ELSE INSERT INTO ciBizType (iBizType_ID, iBizType_Name) VALUES (3, '返厂退货');
