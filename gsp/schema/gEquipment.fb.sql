CREATE TABLE gEquipment (
  ComUnit_ID varchar(15) not null,
  ListNo int not null,
  Equipment_Name varchar(100),
  Pattern varchar(30),
  Factory_Name varchar(100),
  Produce_Date timestamp,
  Purchase_Rice double precision,
  Purchase_Date timestamp,
  Used_Date timestamp,
  Use_Place varchar(100),
  Purpose varchar(100),
  Duty_Man varchar(20),
  Remark varchar(200),
  Input_Man varchar(20),
  Input_Date timestamp,
  CONSTRAINT PK_gEquipment_1 PRIMARY KEY (ComUnit_ID, ListNo)
);
