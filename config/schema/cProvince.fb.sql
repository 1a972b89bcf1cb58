-- Provinces of client and supplier records.
CREATE TABLE cProvince (
  Province_ID varchar(5) NOT NULL,
  Province_Name varchar(60),
  Province_Abbr varchar(10),
  CONSTRAINT PK_cProvince_1 PRIMARY KEY (Province_ID)
);
