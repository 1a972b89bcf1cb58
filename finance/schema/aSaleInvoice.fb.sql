CREATE TABLE aSaleInvoice (
  ComUnit_ID varchar(15) not null,
  Order_ID int not null,
  RowNo int not null,
  OutBase_No varchar(15) not null,
  Material_ID varchar(15),
  InVoice_Date timestamp,
  InVoice_Num double precision,
  Remark varchar(100),
  InVoice_Man varchar(20),
  Sale_InVoiceNo varchar(30),
  Back_AmtDates varchar(100),
  InVoice_Type varchar(20),
  CONSTRAINT PK_aSaleInvoice_1 PRIMARY KEY (ComUnit_ID, Order_ID, RowNo)
);
