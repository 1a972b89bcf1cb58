-- Stock-out bill types (read only).
CREATE TABLE [dbo].[coBillType] (
  [oBillType_ID] [int] NOT NULL,
  [oBillType_Name] [varchar] (20) NULL,
  CONSTRAINT [PK_coBillType_1] PRIMARY KEY ([oBillType_ID])
);
-- System rows: every upgrade adds the missing ones.
IF EXISTS (SELECT 1 FROM coBillType WHERE oBillType_ID = 1)
  UPDATE coBillType SET oBillType_Name = '出库单' WHERE oBillType_ID = 1
ELSE INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (1, '出库单');
IF EXISTS (SELECT 1 FROM coBillType WHERE oBillType_ID = 2)
  UPDATE coBillType SET oBillType_Name = '库间调拨单' WHERE oBillType_ID = 2
ELSE INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (2, '库间调拨单');
IF EXISTS (SELECT 1 FROM coBillType WHERE oBillType_ID = 3)
  UPDATE coBillType SET oBillType_Name = '报损单' WHERE oBillType_ID = 3
ELSE INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (3, '报损单');
IF EXISTS (SELECT 1 FROM coBillType WHERE oBillType_ID = 4)
  UPDATE coBillType SET oBillType_Name = '销售退货单' WHERE oBillType_ID = 4
ELSE INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (4, '销售退货单');
IF EXISTS (SELECT 1 FROM coBillType WHERE oBillType_ID = 5)
  UPDATE coBillType SET oBillType_Name = '分店配货单' WHERE oBillType_ID = 5
ELSE INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (5, '分店配货单');
IF EXISTS (SELECT 1 FROM coBillType WHERE oBillType_ID = 6)
  UPDATE coBillType SET oBillType_Name = '盘点自动找平' WHERE oBillType_ID = 6
ELSE INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (6, '盘点自动找平');
