-- Settlement modes of clients.
CREATE TABLE cBalanceMode (
  BalanceMode_ID int NOT NULL,
  BalanceMode_Name varchar(20),
  CONSTRAINT PK_cBalanceMode_1 PRIMARY KEY (BalanceMode_ID)
);
