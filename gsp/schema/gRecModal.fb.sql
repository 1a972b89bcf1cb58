CREATE TABLE gRecModal (
  ComUnit_ID varchar(15) not null,
  List_No int not null,
  Obj_Type varchar(20),
  Modal_Name varchar(30),
  Main_Info varchar(200),
  Now_His varchar(200),
  Old_His varchar(200),
  Drug_His varchar(200),
  Person_His varchar(200),
  Wed_His varchar(200),
  Month_His varchar(200),
  Family_His varchar(200),
  Body_Chk varchar(200),
  Assis_Chk varchar(200),
  Cure_View varchar(200),
  CONSTRAINT PK_gRecModal_1 PRIMARY KEY (ComUnit_ID, List_No)
);
