CREATE TABLE aCraft (
  ComUnit_ID varchar(15) not null,
  List_No int not null,
  Material_ID varchar(15),
  Craft_Num double precision,
  Remark varchar(200),
  CONSTRAINT PK_aCraft_1 PRIMARY KEY (ComUnit_ID, List_No)
);
