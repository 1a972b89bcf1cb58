CREATE TABLE [dbo].[gNotQuaMedi] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [ListNo] [int] NOT NULL,
  [Material_ID] [varchar] (15) NULL,
  [Create_Date] [datetime] NULL,
  [Chk_Date] [datetime] NULL,
  [Chk_Man] [varchar] (20) NULL,
  [Material_Num] [float] NULL,
  [NotQua_Reason] [varchar] (200) NULL,
  [Done_Mode] [varchar] (200) NULL,
  [Done_Instance] [varchar] (200) NULL,
  [Remark] [varchar] (200) NULL,
  [Input_Man] [varchar] (20) NULL,
  [Input_Date] [datetime] NULL,
  CONSTRAINT [PK_gNotQuaMedi] PRIMARY KEY CLUSTERED ([ComUnit_ID], [ListNo])
);
