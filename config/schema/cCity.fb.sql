-- Cities; a city belongs to one province and is numbered within it.
CREATE TABLE cCity (
  Province_ID varchar(5) NOT NULL,
  City_ID varchar(5) NOT NULL,
  City_Name varchar(60),
  City_Abbr varchar(10),
  CONSTRAINT PK_cCity_1 PRIMARY KEY (Province_ID, City_ID)
);
-- The client's city is looked up by its number alone where the province is not at hand.
CREATE INDEX IDX_CCITY_ID ON cCity (City_ID);
