CREATE TABLE gReciFee (
  ComUnit_ID varchar(15) not null,
  List_No int not null,
  Fee_No varchar(20),
  RowNo int,
  Material_ID varchar(15),
  Fee_Amt float,
  Remark varchar(100),
  CONSTRAINT PK_gReciFee_1 PRIMARY KEY (ComUnit_ID, List_No)
);
