CREATE TABLE [dbo].[rKCHis] (
  [Material_ID] [varchar] (15) NOT NULL,
  [Ku_Num1] [float] NULL,
  [Ku_Num2] [float] NULL,
  [Ku_Num3] [float] NULL
);
