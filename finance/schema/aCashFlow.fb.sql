CREATE TABLE aCashFlow (
  ComUnit_ID varchar(15) not null,
  List_No int not null,
  Biz_Type varchar(20),
  Biz_Time timestamp,
  Add_Amt double precision,
  Rid_Amt double precision,
  HoldAmt double precision,
  Input_Man varchar(20),
  Remark varchar(200),
  CONSTRAINT PK_aCashFlow_1 PRIMARY KEY (ComUnit_ID, List_No)
);
