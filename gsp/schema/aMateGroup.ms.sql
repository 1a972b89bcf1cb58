CREATE TABLE [dbo].[aMateGroup] (
  [List_No] [int] NOT NULL,
  [MateGroup_Name] [varchar] (20) NULL,
  [Material_ID] [varchar] (15) NULL,
  [ComUnit_ID] [varchar] (15) NULL,
  [Client_ID] [varchar] (12) NULL,
  [Flow_Dest] [varchar] (70) NULL,
  [Flow_Fee] [float] NULL,
  [Duty_Man] [varchar] (20) NULL,
  [Mate_Num] [float] NULL,
  CONSTRAINT [PK_aMateGroup] PRIMARY KEY CLUSTERED ([List_No])
);
