-- A follow-up visit: 'A' adds it under the next List_No over every unit, taken under lock so
-- that a second station waits (the number passed is not used); 'E' rewrites the unit's visit
-- of that number, its operator and entry date kept.  Any other action changes nothing.  Ends
-- with the number and the rows written.
CREATE PROCEDURE dbo.P_aClientVisit
  @Action char(1), @ComUnit_ID varchar(15), @List_No int, @Client_ID varchar(12), @Visit_Mode varchar(20),
  @DriveCard_Date datetime, @YearChk_Date datetime, @RoadFee_Date datetime, @SecondFix_Date datetime,
  @Insure_Date datetime, @Maintain_Date datetime, @Client_Satis varchar(30), @Visit_Man varchar(20),
  @Matter_Advice varchar(1000), @ReVisit_Date datetime, @Is_ReVisit char(2), @Remark varchar(200),
  @Visit_Date datetime, @Input_Man varchar(20), @Input_Date datetime
AS
SET XACT_ABORT ON
declare @Rows int
select @Rows = 0
begin tran
if (@Action = 'A')
begin
  select @List_No = isnull(max(List_No), 0) + 1 from aClientVisit with (updlock, holdlock)
  insert into aClientVisit (ComUnit_ID, List_No, Client_ID, Visit_Mode, DriveCard_Date, YearChk_Date, RoadFee_Date,
      SecondFix_Date, Insure_Date, Maintain_Date, Client_Satis, Visit_Man, Matter_Advice, ReVisit_Date, Is_ReVisit,
      Remark, Input_Man, Input_Date, Visit_Date)
    values (@ComUnit_ID, @List_No, @Client_ID, @Visit_Mode, @DriveCard_Date, @YearChk_Date, @RoadFee_Date,
      @SecondFix_Date, @Insure_Date, @Maintain_Date, @Client_Satis, @Visit_Man, @Matter_Advice, @ReVisit_Date,
      @Is_ReVisit, @Remark, @Input_Man, @Input_Date, @Visit_Date)
  select @Rows = @@ROWCOUNT
end
else if (@Action = 'E')
begin
  update aClientVisit set Client_ID = @Client_ID, Visit_Mode = @Visit_Mode, DriveCard_Date = @DriveCard_Date,
      YearChk_Date = @YearChk_Date, RoadFee_Date = @RoadFee_Date, SecondFix_Date = @SecondFix_Date,
      Insure_Date = @Insure_Date, Maintain_Date = @Maintain_Date, Client_Satis = @Client_Satis,
      Visit_Man = @Visit_Man, Matter_Advice = @Matter_Advice, ReVisit_Date = @ReVisit_Date,
      Is_ReVisit = @Is_ReVisit, Remark = @Remark, Visit_Date = @Visit_Date
    where List_No = @List_No and ComUnit_ID = @ComUnit_ID
  select @Rows = @@ROWCOUNT
end
commit tran
select @List_No, @Rows
