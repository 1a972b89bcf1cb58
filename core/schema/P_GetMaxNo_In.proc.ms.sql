-- Next stock-in number of a unit and date.
CREATE PROCEDURE dbo.P_GetMaxNo_In
  @ComUnit_ID varchar(15), @In_Date datetime, @NewNo varchar(15) output
AS
  exec P_GetMaxNo_Doc @ComUnit_ID, 'In', @In_Date, @NewNo output;
GO
