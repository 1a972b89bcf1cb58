CREATE TABLE [dbo].[gEquipment] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [ListNo] [int] NOT NULL,
  [Equipment_Name] [varchar] (100) NULL,
  [Pattern] [varchar] (30) NULL,
  [Factory_Name] [varchar] (100) NULL,
  [Produce_Date] [datetime] NULL,
  [Purchase_Rice] [float] NULL,
  [Purchase_Date] [datetime] NULL,
  [Used_Date] [datetime] NULL,
  [Use_Place] [varchar] (100) NULL,
  [Purpose] [varchar] (100) NULL,
  [Duty_Man] [varchar] (20) NULL,
  [Remark] [varchar] (200) NULL,
  [Input_Man] [varchar] (20) NULL,
  [Input_Date] [datetime] NULL,
  CONSTRAINT [PK_gEquipment] PRIMARY KEY CLUSTERED ([ComUnit_ID], [ListNo])
);
