CREATE TABLE gNotQuaMedi (
  ComUnit_ID varchar(15) not null,
  ListNo int not null,
  Material_ID varchar(15),
  Create_Date timestamp,
  Chk_Date timestamp,
  Chk_Man varchar(20),
  Material_Num double precision,
  NotQua_Reason varchar(200),
  Done_Mode varchar(200),
  Done_Instance varchar(200),
  Remark varchar(200),
  Input_Man varchar(20),
  Input_Date timestamp,
  CONSTRAINT PK_gNotQuaMedi_1 PRIMARY KEY (ComUnit_ID, ListNo)
);
