CREATE TABLE aCardInAmt (
  ListNo int not null,
  ComUnit_ID varchar(15),
  Leaguer_Card varchar(20),
  ThisAdd_Amt float,
  Card_Agio float,
  Input_Date timestamp,
  Input_Man varchar(20),
  Remark varchar(80),
  CONSTRAINT PK_aCardInAmt_1 PRIMARY KEY (ListNo)
);
