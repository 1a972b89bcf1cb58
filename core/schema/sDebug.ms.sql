CREATE TABLE [dbo].[sDebug] (
  [ComUnit_ID] [varchar] (15) NOT NULL,
  [Err_Date] [datetime] NULL,
  [Remark] [varchar] (300) NULL
);
