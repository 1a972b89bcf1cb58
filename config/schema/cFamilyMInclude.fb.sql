-- Family monthly income bands of client records.
CREATE TABLE cFamilyMInclude (
  FamilyMInclude_ID varchar(5) NOT NULL,
  FamilyMInclude_Name varchar(60),
  CONSTRAINT PK_cFamilyMInclude_1 PRIMARY KEY (FamilyMInclude_ID)
);
