CREATE TABLE [dbo].[gRecModal] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [List_No] [int] NOT NULL,
  [Obj_Type] [varchar] (20) NULL,
  [Modal_Name] [varchar] (30) NULL,
  [Main_Info] [varchar] (200) NULL,
  [Now_His] [varchar] (200) NULL,
  [Old_His] [varchar] (200) NULL,
  [Drug_His] [varchar] (200) NULL,
  [Person_His] [varchar] (200) NULL,
  [Wed_His] [varchar] (200) NULL,
  [Month_His] [varchar] (200) NULL,
  [Family_His] [varchar] (200) NULL,
  [Body_Chk] [varchar] (200) NULL,
  [Assis_Chk] [varchar] (200) NULL,
  [Cure_View] [varchar] (200) NULL,
  CONSTRAINT [PK_gRecModal] PRIMARY KEY CLUSTERED ([ComUnit_ID], [List_No])
);
