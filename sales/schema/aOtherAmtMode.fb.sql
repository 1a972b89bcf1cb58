CREATE TABLE aOtherAmtMode (
  ComUnit_ID varchar(15) not null,
  OutBase_No varchar(15) not null,
  RowNo int not null,
  AmtMode_ID int,
  Real_Amt double precision,
  Remark varchar(100),
  CONSTRAINT PK_aOtherAmtMode_1 PRIMARY KEY (ComUnit_ID, OutBase_No, RowNo)
);
