-- User-defined goods kinds; goods keep the name.
CREATE TABLE cSelfDefKind (
  SelfDefKind_ID int NOT NULL,
  SelfDefKind_Name varchar(20),
  CONSTRAINT PK_cSelfDefKind_1 PRIMARY KEY (SelfDefKind_ID)
);
-- Seed rows, written when the table is made.
INSERT INTO cSelfDefKind (SelfDefKind_ID, SelfDefKind_Name) VALUES (1, '促销商品');
INSERT INTO cSelfDefKind (SelfDefKind_ID, SelfDefKind_Name) VALUES (2, '重点商品');
INSERT INTO cSelfDefKind (SelfDefKind_ID, SelfDefKind_Name) VALUES (3, '政策商品');
INSERT INTO cSelfDefKind (SelfDefKind_ID, SelfDefKind_Name) VALUES (4, '高利润商品');
INSERT INTO cSelfDefKind (SelfDefKind_ID, SelfDefKind_Name) VALUES (5, '重点养护商品');
