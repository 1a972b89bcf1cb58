CREATE TABLE [dbo].[aMateFlow] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [List_No] [int] NOT NULL,
  [Flow_Date] [datetime] NULL,
  [Client_ID] [varchar] (12) NULL,
  [Material_ID] [varchar] (15) NULL,
  [Flow_Dest] [varchar] (70) NULL,
  [NumOfDate] [varchar] (100) NULL,
  [Flow_Num] [float] NULL,
  [Flow_Fee] [float] NULL,
  [Duty_Man] [varchar] (20) NULL,
  [Flow_Status] [char] (1) NULL,
  [Input_Man] [varchar] (20) NULL,
  [Input_Date] [datetime] NULL,
  [Remark] [varchar] (200) NULL,
  CONSTRAINT [PK_aMateFlow] PRIMARY KEY CLUSTERED ([ComUnit_ID], [List_No])
);
