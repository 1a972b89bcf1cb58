-- Cities; a city belongs to one province and is numbered within it.
CREATE TABLE cCity (
  Province_ID varchar(5) NOT NULL,
  City_ID varchar(5) NOT NULL,
  City_Name varchar(60),
  City_Abbr varchar(10),
  CONSTRAINT PK_cCity_1 PRIMARY KEY (Province_ID, City_ID)
);
