CREATE TABLE [dbo].[aRemainNum] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [End_Date] [datetime] NOT NULL,
  [Material_ID] [varchar] (15) NOT NULL,
  [Remain_Num] [float] NULL,
  [Create_Man] [varchar] (20) NULL,
  CONSTRAINT [PK_aRemainNum] PRIMARY KEY CLUSTERED ([ComUnit_ID], [End_Date], [Material_ID])
);
