CREATE TABLE aRemainNum (
  ComUnit_ID varchar(15) not null,
  End_Date timestamp not null,
  Material_ID varchar(15) not null,
  Remain_Num double precision,
  Create_Man varchar(20),
  CONSTRAINT PK_aRemainNum_1 PRIMARY KEY (ComUnit_ID, End_Date, Material_ID)
);
