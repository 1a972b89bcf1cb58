-- Membership states of client records.
CREATE TABLE cEnrollment (
  Enrollment_ID varchar(5) NOT NULL,
  Enrollment_Name varchar(60),
  CONSTRAINT PK_cEnrollment_1 PRIMARY KEY (Enrollment_ID)
);
