-- Stock-in bill types (read only). 7 is the zero batch the stock allocation creates, 8 the stock-check levelling.
CREATE TABLE [dbo].[ciBillType] (
  [iBillType_ID] [int] NOT NULL,
  [iBillType_Name] [varchar] (20) NULL,
  CONSTRAINT [PK_ciBillType_1] PRIMARY KEY ([iBillType_ID])
);
-- System rows: every upgrade adds the missing ones.
IF EXISTS (SELECT 1 FROM ciBillType WHERE iBillType_ID = 1)
  UPDATE ciBillType SET iBillType_Name = '入库单' WHERE iBillType_ID = 1
ELSE INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (1, '入库单');
IF EXISTS (SELECT 1 FROM ciBillType WHERE iBillType_ID = 2)
  UPDATE ciBillType SET iBillType_Name = '采购退货单' WHERE iBillType_ID = 2
ELSE INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (2, '采购退货单');
IF EXISTS (SELECT 1 FROM ciBillType WHERE iBillType_ID = 3)
  UPDATE ciBillType SET iBillType_Name = '调拨入库单' WHERE iBillType_ID = 3
ELSE INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (3, '调拨入库单');
IF EXISTS (SELECT 1 FROM ciBillType WHERE iBillType_ID = 4)
  UPDATE ciBillType SET iBillType_Name = '配货入库单' WHERE iBillType_ID = 4
ELSE INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (4, '配货入库单');
IF EXISTS (SELECT 1 FROM ciBillType WHERE iBillType_ID = 5)
  UPDATE ciBillType SET iBillType_Name = '订货单入库' WHERE iBillType_ID = 5
ELSE INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (5, '订货单入库');
IF EXISTS (SELECT 1 FROM ciBillType WHERE iBillType_ID = 6)
  UPDATE ciBillType SET iBillType_Name = '回执单入库' WHERE iBillType_ID = 6
ELSE INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (6, '回执单入库');
IF EXISTS (SELECT 1 FROM ciBillType WHERE iBillType_ID = 7)
  UPDATE ciBillType SET iBillType_Name = '系统生成' WHERE iBillType_ID = 7
ELSE INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (7, '系统生成');
IF EXISTS (SELECT 1 FROM ciBillType WHERE iBillType_ID = 8)
  UPDATE ciBillType SET iBillType_Name = '盘点自动找平' WHERE iBillType_ID = 8
ELSE INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (8, '盘点自动找平');
