-- Family structures of client records.
CREATE TABLE cFamilyStructrue (
  FamilyStructrue_ID varchar(5) NOT NULL,
  FamilyStructrue_Name varchar(60),
  CONSTRAINT PK_cFamilyStructrue_1 PRIMARY KEY (FamilyStructrue_ID)
);
