CREATE TABLE [dbo].[bCarSubFix] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [Fix_ID] [int] NOT NULL,
  [RowNo] [int] NOT NULL,
  [Material_ID] [varchar] (15) NULL,
  [Work_Item] [varchar] (100) NULL,
  [Fix_Man] [varchar] (20) NULL,
  [Remark] [varchar] (100) NULL,
  [IsConSign] [char] (1) NULL,
  [Work_Fee] [float] NULL,
  [KeepFix_Period] [varchar] (60) NULL,
  CONSTRAINT [PK_bCarSubFix] PRIMARY KEY CLUSTERED ([ComUnit_ID], [Fix_ID], [RowNo])
);
