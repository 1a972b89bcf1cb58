CREATE TABLE gReciCn (
  ComUnit_ID varchar(15) not null,
  List_No int not null,
  Recipe_No varchar(20),
  RowNo int,
  Material_ID varchar(15),
  Do_Num float,
  Usage varchar(1000),
  Remark varchar(100),
  Unit_Price double precision,
  Ji_Num int,
  Unit_Num double precision,
  CONSTRAINT PK_gReciCn_1 PRIMARY KEY (ComUnit_ID, List_No)
);
