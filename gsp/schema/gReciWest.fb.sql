CREATE TABLE gReciWest (
  ComUnit_ID varchar(15) not null,
  List_No int not null,
  wRecipe_No varchar(20),
  RowNo int,
  Material_ID varchar(15),
  Do_Num float,
  Sum_Num float,
  Usage varchar(1000),
  Unit_Price float,
  Remark varchar(100),
  DoNum_Unit varchar(10),
  CONSTRAINT PK_gReciWest_1 PRIMARY KEY (ComUnit_ID, List_No)
);
