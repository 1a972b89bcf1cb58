CREATE TABLE aMateGroup (
  List_No int not null,
  MateGroup_Name varchar(20),
  Material_ID varchar(15),
  ComUnit_ID varchar(15),
  Client_ID varchar(12),
  Flow_Dest varchar(70),
  Flow_Fee double precision,
  Duty_Man varchar(20),
  Mate_Num double precision,
  CONSTRAINT PK_aMateGroup_1 PRIMARY KEY (List_No)
);
