CREATE TABLE aStuff (
  Stuff_ID int not null,
  Stuff_Name varchar(20),
  Stuff_Abbr varchar(10),
  Stuff_No varchar(15),
  Duty varchar(16),
  Tel varchar(30),
  Stuff_Addr varchar(100),
  Remark varchar(100),
  CONSTRAINT PK_aStuff_1 PRIMARY KEY (Stuff_ID)
);
