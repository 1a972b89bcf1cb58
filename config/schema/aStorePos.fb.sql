-- Warehouses, numbered per company unit. Warehouse 1 主仓库 is made when a unit has none,
-- -1 服务仓库 (service items) by the sales-out document.
CREATE TABLE aStorePos (
  ComUnit_ID varchar(15) NOT NULL,
  StorePos_ID int NOT NULL,
  StorePos_Name varchar(40),
  StorePos_Abbr varchar(10),
  CONSTRAINT PK_aStorePos_1 PRIMARY KEY (ComUnit_ID, StorePos_ID)
);
