-- Stock-out bill types (read only).
CREATE TABLE coBillType (
  oBillType_ID int NOT NULL,
  oBillType_Name varchar(20),
  CONSTRAINT PK_coBillType_1 PRIMARY KEY (oBillType_ID)
);
-- System rows: every upgrade adds the missing ones.
UPDATE OR INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (1, '出库单') MATCHING (oBillType_ID);
UPDATE OR INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (2, '库间调拨单') MATCHING (oBillType_ID);
UPDATE OR INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (3, '报损单') MATCHING (oBillType_ID);
UPDATE OR INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (4, '销售退货单') MATCHING (oBillType_ID);
UPDATE OR INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (5, '分店配货单') MATCHING (oBillType_ID);
UPDATE OR INSERT INTO coBillType (oBillType_ID, oBillType_Name) VALUES (6, '盘点自动找平') MATCHING (oBillType_ID);
