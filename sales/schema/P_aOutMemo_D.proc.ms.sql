-- Deletes one out row ('L') or a whole out document.  The stock the rows took goes back to
-- their batches (under audit only what audited rows took); row 1 keeps the document totals,
-- and amounts received never fall below zero.
CREATE PROCEDURE dbo.P_aOutMemo_D @BusKind char(1), @Type char(1), @ComUnit_ID varchar(15), @Order_ID int,
  @OutBase_No varchar(15)
AS
SET XACT_ABORT ON
begin tran
  declare @NeedAudit varchar(20), @AccDef varchar(20)
  select @NeedAudit = isnull((select top 1 Para_Name from sPaEx where Para_ID = 'NeedAudit'), '')
  select @AccDef = isnull((select top 1 Para_Name from sPaEx where Para_ID = 'AccDefAmt'), '')
  if (@Type = 'L')
  begin
    declare @Num float, @Amt float, @List_No int, @InWare_No varchar(15), @State char(1), @Row_No int,
            @Head_Real float, @Sum_Amt float
    select @Num = PerOut_Num, @List_No = outList_No, @InWare_No = OutInWare_No,
           @Amt = isnull(PerOut_Num, 0) * isnull(Out_UnitPrice, 0), @State = Audit_State, @Row_No = RowNo
      from aOutMemo where ComUnit_ID = @ComUnit_ID and Order_ID = @Order_ID and OutBase_No = @OutBase_No
    if (@Row_No is not null)
    begin
      if (@NeedAudit = 'Y' and isnull(@State, '') <> 'V') select @Num = 0
      if (@AccDef = 'Y') select @Amt = 0
      select @Head_Real = OReal_Amt from aOutMemo where ComUnit_ID = @ComUnit_ID and OutBase_No = @OutBase_No and RowNo = 1
      update aAuditor set Out_Num = Out_Num - @Num
        where ComUnit_ID = @ComUnit_ID and List_No = @List_No and InWare_No = @InWare_No and @Num <> 0
      delete from aOutMemo where ComUnit_ID = @ComUnit_ID and Order_ID = @Order_ID and OutBase_No = @OutBase_No
      if (@Row_No = 1)
        update aOutMemo set RowNo = 1, OReal_Amt = @Head_Real
          where ComUnit_ID = @ComUnit_ID and OutBase_No = @OutBase_No
            and RowNo = (select min(RowNo) from aOutMemo where ComUnit_ID = @ComUnit_ID and OutBase_No = @OutBase_No)
      select @Sum_Amt = isnull(sum(PerOut_Num * Out_UnitPrice), 0) from aOutMemo
        where ComUnit_ID = @ComUnit_ID and OutBase_No = @OutBase_No
      update aOutMemo set OShould_Amt = @Sum_Amt,
          OReal_Amt = case when isnull(OReal_Amt, 0) - @Amt < 0 then 0 else isnull(OReal_Amt, 0) - @Amt end
        where ComUnit_ID = @ComUnit_ID and OutBase_No = @OutBase_No and RowNo = 1
      update aShouldGet set sGet_Amt = @Sum_Amt,
          sReal_Amt = case when isnull(sReal_Amt, 0) - @Amt < 0 then 0 else isnull(sReal_Amt, 0) - @Amt end
        where ComUnit_ID = @ComUnit_ID and OutListNo = @OutBase_No
    end
  end
  else
  begin
    update a set Out_Num = a.Out_Num - o.Num
      from aAuditor a
      join (select outList_No, OutInWare_No, sum(PerOut_Num) as Num from aOutMemo
              where ComUnit_ID = @ComUnit_ID and OutBase_No = @OutBase_No
                and not (@NeedAudit = 'Y' and isnull(Audit_State, '') <> 'V')
              group by outList_No, OutInWare_No) o
        on a.List_No = o.outList_No and a.InWare_No = o.OutInWare_No
      where a.ComUnit_ID = @ComUnit_ID
    declare @AmtMode int, @Real float, @Client varchar(12), @Fix_No varchar(15)
    select top 1 @AmtMode = AmtMode_ID, @Real = OReal_Amt, @Client = Client_ID2, @Fix_No = ltrim(rtrim(isnull(Fix_No, '')))
      from aOutMemo where ComUnit_ID = @ComUnit_ID and OutBase_No = @OutBase_No order by RowNo
    if (@AmtMode = -1)
      update aClient set CardRemain_Amt = isnull(CardRemain_Amt, 0) + isnull(@Real, 0)
        where ComUnit_ID = @ComUnit_ID and Client_ID = @Client
    if (@BusKind = '4' and isnull(@Fix_No, '') <> '')
      update bCarFix set CurState = 'I' where ComUnit_ID = @ComUnit_ID and Fix_No = @Fix_No
    delete from aOutMemo where ComUnit_ID = @ComUnit_ID and OutBase_No = @OutBase_No
    delete from aShouldGet where ComUnit_ID = @ComUnit_ID and OutListNo = @OutBase_No
  end
commit tran
select 0
