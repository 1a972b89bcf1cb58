-- Books a purchase return against the batches (named batch number first), or takes one back;
-- a return the batches cannot hold is refused unless negative stock is allowed.
CREATE PROCEDURE dbo.P_Back_Num_U @ComUnit_ID varchar(15), @Material_ID varchar(15), @StorePos_ID int,
  @Batch_No varchar(15), @Rid_Num float
AS
declare @Left float, @Avail float, @X float, @List_No int, @InWare_No varchar(15), @Pass int
select @Left = abs(isnull(@Rid_Num, 0)), @Pass = case when isnull(@Batch_No, '') = '' then 2 else 1 end
while (@Pass <= 2 and @Left > 0)
begin
  if (@Rid_Num > 0)
    declare C_aAuditor cursor local for select In_Num - Out_Num - Back_Num, List_No, InWare_No from aAuditor with (updlock)
      where ComUnit_ID = @ComUnit_ID and Material_ID = @Material_ID and StorePos_ID = @StorePos_ID
        and (@Pass = 2 or Batch_No = @Batch_No) and (In_Num - Back_Num) > Out_Num order by In_Date, List_No
  else
    declare C_aAuditor cursor local for select Back_Num, List_No, InWare_No from aAuditor with (updlock)
      where ComUnit_ID = @ComUnit_ID and Material_ID = @Material_ID and StorePos_ID = @StorePos_ID
        and (@Pass = 2 or Batch_No = @Batch_No) and Back_Num > 0 order by List_No desc
  open C_aAuditor
  fetch next from C_aAuditor into @Avail, @List_No, @InWare_No
  while (@@FETCH_STATUS = 0 and @Left > 0)
  begin
    select @X = case when @Avail < @Left then @Avail else @Left end
    update aAuditor set Back_Num = Back_Num + case when @Rid_Num > 0 then @X else -@X end
      where ComUnit_ID = @ComUnit_ID and List_No = @List_No and InWare_No = @InWare_No
    select @Left = @Left - @X
    fetch next from C_aAuditor into @Avail, @List_No, @InWare_No
  end
  close C_aAuditor
  deallocate C_aAuditor
  select @Pass = @Pass + 1
end
if (@Rid_Num > 0 and @Left > 0.0000001 and not exists (select 1 from sPaEx where Para_ID = 'PermitOut' and Para_Name = 'Y'))
begin
  declare @Msg nvarchar(300)
  select @Msg = rtrim(Material_Name) + ' ' + rtrim(isnull(Material_Pattern, '')) + N' 可退库存不足，还有 ' +
    convert(varchar(30), @Left) + N' 未能退货！' from aMaterial where Material_ID = @Material_ID
  raiserror(@Msg, 16, 1)
end
