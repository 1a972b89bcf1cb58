CREATE TABLE aBuyInvoice (
  ComUnit_ID varchar(15) not null,
  List_No int not null,
  RowNo int not null,
  InWare_No varchar(15) not null,
  Material_ID varchar(15),
  InVoice_Date timestamp,
  InVoice_Num double precision,
  Remark varchar(100),
  InVoice_Man varchar(20),
  Sale_InVoiceNo varchar(30),
  Back_AmtDates varchar(100),
  InVoice_Type varchar(20),
  CONSTRAINT PK_aBuyInvoice_1 PRIMARY KEY (ComUnit_ID, List_No, RowNo, InWare_No)
);
