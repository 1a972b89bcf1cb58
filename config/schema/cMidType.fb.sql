-- Goods mid classes, in use with the four-level directory.
CREATE TABLE cMidType (
  MaterialBigType_ID varchar(4) NOT NULL,
  MidType_ID varchar(4) NOT NULL,
  MidType_Name varchar(60),
  No_Agio char(1),
  CONSTRAINT PK_cMidType_1 PRIMARY KEY (MaterialBigType_ID, MidType_ID)
);
