CREATE TABLE gTrainRec (
  ComUnit_ID varchar(15) not null,
  ListNo int not null,
  Begin_Time timestamp,
  End_Time timestamp,
  Teach_Man varchar(30),
  Join_Man varchar(100),
  Train_Content varchar(200),
  Check_Result varchar(100),
  Remark varchar(200),
  Input_Man varchar(20),
  Input_Date timestamp,
  CONSTRAINT PK_gTrainRec_1 PRIMARY KEY (ComUnit_ID, ListNo)
);
