-- Units of measure; two-digit codes from "01".
CREATE TABLE cMaterialUnit (
  MaterialUnit_ID varchar(5) NOT NULL,
  MaterialUnit_Name varchar(60),
  CONSTRAINT PK_cMaterialUnit_1 PRIMARY KEY (MaterialUnit_ID)
);
