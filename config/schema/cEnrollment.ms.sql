-- Membership states of client records.
CREATE TABLE [dbo].[cEnrollment] (
  [Enrollment_ID] [varchar] (5) NOT NULL,
  [Enrollment_Name] [varchar] (60) NULL,
  CONSTRAINT [PK_cEnrollment_1] PRIMARY KEY ([Enrollment_ID])
);
