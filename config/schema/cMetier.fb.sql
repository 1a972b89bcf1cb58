-- Occupations of client records.
CREATE TABLE cMetier (
  Metier_ID varchar(5) NOT NULL,
  Metier_Name varchar(60),
  CONSTRAINT PK_cMetier_1 PRIMARY KEY (Metier_ID)
);
