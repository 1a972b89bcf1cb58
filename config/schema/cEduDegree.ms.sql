-- Education levels of client records.
CREATE TABLE [dbo].[cEduDegree] (
  [EduDegree_ID] [varchar] (5) NOT NULL,
  [EduDegree_Name] [varchar] (60) NULL,
  CONSTRAINT [PK_cEduDegree_1] PRIMARY KEY ([EduDegree_ID])
);
