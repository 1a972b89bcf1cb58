CREATE TABLE aCheck (
  ComUnit_ID varchar(15) not null,
  List_No int not null,
  Chk_No varchar(15),
  Chk_Date timestamp,
  StorePos_ID int,
  Chk_Man varchar(20),
  Input_Man varchar(20),
  Input_Date timestamp,
  Remark varchar(200),
  Row_No int,
  Material_ID varchar(15),
  Remain_Num double precision,
  Chk_Num double precision,
  Row_Remark varchar(100),
  Batch_No varchar(15),
  Valid_Date varchar(20),
  CONSTRAINT PK_aCheck_1 PRIMARY KEY (ComUnit_ID, List_No)
);
