CREATE TABLE aMateFlow (
  ComUnit_ID varchar(15) not null,
  List_No int not null,
  Flow_Date timestamp,
  Client_ID varchar(12),
  Material_ID varchar(15),
  Flow_Dest varchar(70),
  NumOfDate varchar(100),
  Flow_Num double precision,
  Flow_Fee double precision,
  Duty_Man varchar(20),
  Flow_Status char(1),
  Input_Man varchar(20),
  Input_Date timestamp,
  Remark varchar(200),
  CONSTRAINT PK_aMateFlow_1 PRIMARY KEY (ComUnit_ID, List_No)
);
