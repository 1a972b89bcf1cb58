-- A top-up of a member card: its row of aCardInAmt, and the card's total and balance raised by
-- the amount, in one transaction.  The row's ListNo counts over every unit, taken under lock so
-- that a second station waits (the value passed is not used).  Ends with the ListNo taken.
CREATE PROCEDURE dbo.P_aCardInAmt
  @ListNo int, @ComUnit_ID varchar(15), @Leaguer_Card varchar(20), @ThisAdd_Amt float,
  @Card_Agio float, @Input_Date datetime, @Input_Man varchar(20), @Remark varchar(80)
AS
SET XACT_ABORT ON
begin tran
select @ListNo = isnull(max(ListNo), 0) + 1 from aCardInAmt with (updlock, holdlock)
insert into aCardInAmt (ListNo, ComUnit_ID, Leaguer_Card, ThisAdd_Amt, Card_Agio, Input_Date, Input_Man, Remark)
  values (@ListNo, @ComUnit_ID, @Leaguer_Card, @ThisAdd_Amt, @Card_Agio, @Input_Date, @Input_Man, @Remark)
update aClient set CardAdd_Amt = isnull(CardAdd_Amt, 0) + @ThisAdd_Amt,
    CardRemain_Amt = isnull(CardRemain_Amt, 0) + @ThisAdd_Amt
  where ComUnit_ID = @ComUnit_ID and Leaguer_Card = @Leaguer_Card
commit tran
select @ListNo
