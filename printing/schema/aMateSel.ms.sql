CREATE TABLE [dbo].[aMateSel] (
  [SelType_ID] [char] (2) NULL,
  [RowNo] [int] NULL,
  [Material_ID] [varchar] (15) NULL
);
