-- Deletes one settlement row ('L') or a whole settlement.  A whole settlement (or its last row)
-- puts its repair order and sales-out rows back to 'O' with no amounts and no settlement date,
-- and takes its receivable away; the sales-out rows and their stock-out stay.  Received amounts
-- never fall below zero.
CREATE PROCEDURE dbo.P_bSettle_D @FType char(1), @ComUnit_ID varchar(15), @RowNo int, @OutBase_No varchar(15)
AS
SET XACT_ABORT ON
begin tran
  declare @Fix_No varchar(15), @Amt float, @Total float, @Remain int, @Whole char(1)
  select top 1 @Fix_No = Fix_No from aOutMemo where ComUnit_ID = @ComUnit_ID and OutBase_No = @OutBase_No
  select @Whole = 'Y'
  if (@FType = 'L')
  begin
    select @Amt = 0
    select @Amt = isnull(Settle_Num, 0) * isnull(UnitPrice, 0) from bSettle
      where ComUnit_ID = @ComUnit_ID and Settle_No = @OutBase_No and RowNo = @RowNo
    delete from bSettle where ComUnit_ID = @ComUnit_ID and Settle_No = @OutBase_No and RowNo = @RowNo
    select @Remain = count(*), @Total = isnull(sum(Settle_Num * UnitPrice), 0) from bSettle
      where ComUnit_ID = @ComUnit_ID and Settle_No = @OutBase_No
    if (@Remain > 0)
    begin
      select @Whole = 'N'
      update aOutMemo set OShould_Amt = @Total,
          OReal_Amt = case when isnull(OReal_Amt, 0) - @Amt < 0 then 0 else isnull(OReal_Amt, 0) - @Amt end
        where ComUnit_ID = @ComUnit_ID and OutBase_No = @OutBase_No and RowNo = 1
      update aShouldGet set sGet_Amt = @Total,
          sReal_Amt = case when isnull(sReal_Amt, 0) - @Amt < 0 then 0 else isnull(sReal_Amt, 0) - @Amt end
        where ComUnit_ID = @ComUnit_ID and OutListNo = @OutBase_No
      if not exists (select 1 from bSettle where ComUnit_ID = @ComUnit_ID and Settle_No = @OutBase_No and RowNo = 1)
        update bSettle set RowNo = 1
          where ComUnit_ID = @ComUnit_ID and Settle_No = @OutBase_No
            and RowNo = (select min(RowNo) from bSettle where ComUnit_ID = @ComUnit_ID and Settle_No = @OutBase_No)
    end
  end
  if (@Whole = 'Y')
  begin
    update bCarFix set CurState = 'O' where ComUnit_ID = @ComUnit_ID and Fix_No = @Fix_No
    update aOutMemo set OReal_Amt = 0, OShould_Amt = 0, CurState = 'O', Settle_Date = ''
      where ComUnit_ID = @ComUnit_ID and OutBase_No = @OutBase_No
    delete from aShouldGet where ComUnit_ID = @ComUnit_ID and OutListNo = @OutBase_No
    delete from bSettle where ComUnit_ID = @ComUnit_ID and Settle_No = @OutBase_No
  end
commit tran
GO
