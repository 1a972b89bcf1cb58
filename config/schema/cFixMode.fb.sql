-- Repair modes.
CREATE TABLE cFixMode (
  FixMode_ID int NOT NULL,
  FixMode_Name varchar(20),
  CONSTRAINT PK_cFixMode_1 PRIMARY KEY (FixMode_ID)
);
