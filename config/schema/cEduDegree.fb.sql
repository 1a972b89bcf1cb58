-- Education levels of client records.
CREATE TABLE cEduDegree (
  EduDegree_ID varchar(5) NOT NULL,
  EduDegree_Name varchar(60),
  CONSTRAINT PK_cEduDegree_1 PRIMARY KEY (EduDegree_ID)
);
