CREATE TABLE [dbo].[r_ShouldGet] (
  [Get_ComName] [varchar] (80) NULL,
  [sShouldGet_Amt] [float] NULL,
  [sGet_Amt] [float] NULL,
  [sSurplusGet_Amt] [float] NULL,
  [Get_ComID] [varchar] (12) NULL,
  [gClient_Prize] [float] NULL
);
