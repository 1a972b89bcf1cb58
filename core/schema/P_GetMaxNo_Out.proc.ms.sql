-- Next sales-out number of a unit and date.
CREATE PROCEDURE dbo.P_GetMaxNo_Out
  @ComUnit_ID varchar(15), @PerOut_Date datetime, @NewNo varchar(15) output
AS
  exec P_GetMaxNo_Doc @ComUnit_ID, 'Out', @PerOut_Date, @NewNo output;
GO
