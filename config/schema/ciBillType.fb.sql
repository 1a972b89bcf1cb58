-- Stock-in bill types (read only). 7 is the zero batch the stock allocation creates, 8 the stock-check levelling.
CREATE TABLE ciBillType (
  iBillType_ID int NOT NULL,
  iBillType_Name varchar(20),
  CONSTRAINT PK_ciBillType_1 PRIMARY KEY (iBillType_ID)
);
-- System rows: every upgrade adds the missing ones.
UPDATE OR INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (1, '入库单') MATCHING (iBillType_ID);
UPDATE OR INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (2, '采购退货单') MATCHING (iBillType_ID);
UPDATE OR INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (3, '调拨入库单') MATCHING (iBillType_ID);
UPDATE OR INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (4, '配货入库单') MATCHING (iBillType_ID);
UPDATE OR INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (5, '订货单入库') MATCHING (iBillType_ID);
UPDATE OR INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (6, '回执单入库') MATCHING (iBillType_ID);
UPDATE OR INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (7, '系统生成') MATCHING (iBillType_ID);
UPDATE OR INSERT INTO ciBillType (iBillType_ID, iBillType_Name) VALUES (8, '盘点自动找平') MATCHING (iBillType_ID);
