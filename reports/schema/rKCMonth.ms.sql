CREATE TABLE [dbo].[rKCMonth] (
  [Material_ID] [varchar] (15) NOT NULL,
  [Ku_Num1] [float] NULL,
  [Ku_Num2] [float] NULL,
  [Ku_Num3] [float] NULL,
  [Ku_Num4] [float] NULL,
  [Ku_Num5] [float] NULL,
  [Ku_Num6] [float] NULL,
  [Ku_Num7] [float] NULL,
  [Ku_Num8] [float] NULL,
  [Ku_Num9] [float] NULL,
  [Ku_Num10] [float] NULL,
  [Ku_Num11] [float] NULL,
  [Ku_Num12] [float] NULL
);
