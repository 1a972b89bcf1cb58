CREATE TABLE aComeAmt (
  ComUnit_ID varchar(15) not null,
  ComeNo int not null,
  Client_ID varchar(12),
  Come_Date timestamp,
  Come_Amt double precision,
  CheQue_No varchar(15),
  Invoice_No varchar(15),
  Input_Man varchar(20),
  Input_Date timestamp,
  Remark varchar(200),
  Come_Type char(1),
  CONSTRAINT PK_aComeAmt_1 PRIMARY KEY (ComUnit_ID, ComeNo)
);
