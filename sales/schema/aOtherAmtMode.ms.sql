CREATE TABLE [dbo].[aOtherAmtMode] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [OutBase_No] [varchar] (15) NOT NULL,
  [RowNo] [int] NOT NULL,
  [AmtMode_ID] [int] NULL,
  [Real_Amt] [float] NULL,
  [Remark] [varchar] (100) NULL,
  CONSTRAINT [PK_aOtherAmtMode] PRIMARY KEY CLUSTERED ([ComUnit_ID], [OutBase_No], [RowNo])
);
