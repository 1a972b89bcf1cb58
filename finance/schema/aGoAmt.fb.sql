CREATE TABLE aGoAmt (
  ComUnit_ID varchar(15) not null,
  GoNo int not null,
  SupplierCom_ID varchar(12),
  Go_Date timestamp,
  Go_Amt double precision,
  CheQue_No varchar(15),
  Invoice_No varchar(15),
  Input_Man varchar(20),
  Input_Date timestamp,
  Remark varchar(200),
  Go_Type char(1),
  Modify_Date timestamp,
  CONSTRAINT PK_aGoAmt_1 PRIMARY KEY (ComUnit_ID, GoNo)
);
