-- Deletes one stock-in row ('L') or a whole document with its payable rows; paid amounts never go below zero.
CREATE PROCEDURE dbo.P_aAuditor_D @Type char(1), @ComUnit_ID varchar(15), @List_No int, @InWare_No varchar(15)
AS
SET XACT_ABORT ON
begin tran
  if (@Type <> 'L')
  begin
    delete from aAuditor where ComUnit_ID = @ComUnit_ID and InWare_No = @InWare_No
    delete from aSupplierPay where ComUnit_ID = @ComUnit_ID and InListNo = @InWare_No
  end
  else
  begin
    declare @Del_Amt float, @Head_Real float, @Sum_Amt float
    select @Del_Amt = isnull(In_Num, 0) * isnull(Unit_Price, 0),
           @Head_Real = case when aOrder_ID = 1 then isnull(Real_Amt, 0) end
      from aAuditor where ComUnit_ID = @ComUnit_ID and List_No = @List_No and InWare_No = @InWare_No
    if exists (select 1 from sPaEx where Para_ID = 'AccDefAmt' and Para_Name = 'Y') select @Del_Amt = 0
    delete from aAuditor where ComUnit_ID = @ComUnit_ID and List_No = @List_No and InWare_No = @InWare_No
    if not exists (select 1 from aAuditor where ComUnit_ID = @ComUnit_ID and InWare_No = @InWare_No and aOrder_ID = 1)
      update aAuditor set aOrder_ID = 1, Real_Amt = isnull(@Head_Real, Real_Amt)
        where ComUnit_ID = @ComUnit_ID and InWare_No = @InWare_No
          and aOrder_ID = (select min(aOrder_ID) from aAuditor where ComUnit_ID = @ComUnit_ID and InWare_No = @InWare_No)
    select @Sum_Amt = isnull(sum(In_Num * Unit_Price), 0) from aAuditor where ComUnit_ID = @ComUnit_ID and InWare_No = @InWare_No
    update aAuditor set Should_Amt = @Sum_Amt,
        Real_Amt = case when isnull(Real_Amt, 0) - isnull(@Del_Amt, 0) < 0 then 0 else isnull(Real_Amt, 0) - isnull(@Del_Amt, 0) end
      where ComUnit_ID = @ComUnit_ID and InWare_No = @InWare_No and aOrder_ID = 1
    update aSupplierPay set sPay_Amt = @Sum_Amt,
        pReal_Amt = case when isnull(pReal_Amt, 0) - isnull(@Del_Amt, 0) < 0 then 0 else isnull(pReal_Amt, 0) - isnull(@Del_Amt, 0) end
      where ComUnit_ID = @ComUnit_ID and InListNo = @InWare_No
  end
commit tran
select 0
