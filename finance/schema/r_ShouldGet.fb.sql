CREATE GLOBAL TEMPORARY TABLE r_ShouldGet (
  Get_ComName varchar(80),
  sShouldGet_Amt double precision,
  sGet_Amt double precision,
  sSurplusGet_Amt double precision,
  Get_ComID varchar(12),
  gClient_Prize double precision
) ON COMMIT PRESERVE ROWS;
