CREATE TABLE [dbo].[gTrainRec] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [ListNo] [int] NOT NULL,
  [Begin_Time] [datetime] NULL,
  [End_Time] [datetime] NULL,
  [Teach_Man] [varchar] (30) NULL,
  [Join_Man] [varchar] (100) NULL,
  [Train_Content] [varchar] (200) NULL,
  [Check_Result] [varchar] (100) NULL,
  [Remark] [varchar] (200) NULL,
  [Input_Man] [varchar] (20) NULL,
  [Input_Date] [datetime] NULL,
  CONSTRAINT [PK_gTrainRec] PRIMARY KEY CLUSTERED ([ComUnit_ID], [ListNo])
);
