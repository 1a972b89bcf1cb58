CREATE TABLE [dbo].[gPreBook] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [Pre_Year] [char] (4) NOT NULL,
  [Pre_Week] [varchar] (2) NOT NULL,
  [Pre_Doctor] [varchar] (20) NOT NULL,
  [RowNo] [int] NOT NULL,
  [Begin_Date] [datetime] NULL,
  [End_Date] [datetime] NULL,
  [Remark] [varchar] (200) NULL,
  [W1] [varchar] (200) NULL,
  [W2] [varchar] (200) NULL,
  [W3] [varchar] (200) NULL,
  [W4] [varchar] (200) NULL,
  [W5] [varchar] (200) NULL,
  [W6] [varchar] (200) NULL,
  [W7] [varchar] (200) NULL,
  CONSTRAINT [PK_gPreBook] PRIMARY KEY CLUSTERED ([ComUnit_ID], [Pre_Year], [Pre_Week], [Pre_Doctor], [RowNo])
);
