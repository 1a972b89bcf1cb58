-- Product models.
CREATE TABLE cProductType (
  ProductType_ID varchar(5) NOT NULL,
  ProductType_Name varchar(60),
  CONSTRAINT PK_cProductType_1 PRIMARY KEY (ProductType_ID)
);
