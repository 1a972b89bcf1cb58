CREATE TABLE gPreBook (
  ComUnit_ID varchar(15) not null,
  Pre_Year char(4) not null,
  Pre_Week varchar(2) not null,
  Pre_Doctor varchar(20) not null,
  RowNo int not null,
  Begin_Date timestamp,
  End_Date timestamp,
  Remark varchar(200),
  W1 varchar(200),
  W2 varchar(200),
  W3 varchar(200),
  W4 varchar(200),
  W5 varchar(200),
  W6 varchar(200),
  W7 varchar(200),
  CONSTRAINT PK_gPreBook_1 PRIMARY KEY (ComUnit_ID, Pre_Year, Pre_Week, Pre_Doctor, RowNo)
);
