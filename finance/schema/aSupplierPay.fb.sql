CREATE TABLE aSupplierPay (
  ComUnit_ID varchar(15) not null,
  ListNo int not null,
  Supplier_Com varchar(12),
  CheQue_No varchar(15),
  sPay_Date timestamp,
  sPay_Amt double precision,
  SupRemark varchar(200),
  PayType_ID int,
  HandleMan varchar(20),
  pReal_Amt double precision,
  Input_Man varchar(20),
  Input_Date timestamp,
  InListNo varchar(15),
  Rid_Amt2 double precision,
  RidMark2 char(1),
  GoNo int,
  CONSTRAINT PK_aSupplierPay_1 PRIMARY KEY (ComUnit_ID, ListNo)
);
