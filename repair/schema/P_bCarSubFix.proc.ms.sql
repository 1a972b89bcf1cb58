-- Adds a service item to a repair order, or rewrites the order's row of that item: an order holds
-- each item once.  A row number of -1 takes the order's next, read under a lock held to the end of
-- the transaction, so two stations adding items to one order never take the same row.
CREATE PROCEDURE dbo.P_bCarSubFix @ComUnit_ID varchar(15), @Fix_No varchar(15), @RowNo int, @Material_ID varchar(15),
  @Work_Item varchar(100), @Fix_Man varchar(20), @Remark varchar(100), @IsConSign char(1), @Work_Fee float,
  @KeepFix_Period varchar(60)
AS
SET XACT_ABORT ON
begin tran
  declare @Fix_ID int, @Msg nvarchar(200)
  select @Fix_ID = Fix_ID from bCarFix where ComUnit_ID = @ComUnit_ID and Fix_No = @Fix_No
  if (@Fix_ID is null) begin
    -- An item is never stored without its order.
    set @Msg = N'报修单 ' + isnull(@Fix_No, '') + N' 不存在，维修项目不能保存';
    throw 50001, @Msg, 1;
  end
  if exists (select 1 from bCarSubFix with (updlock, holdlock)
             where ComUnit_ID = @ComUnit_ID and Fix_ID = @Fix_ID and Material_ID = @Material_ID)
    update bCarSubFix set Work_Item = @Work_Item, Fix_Man = @Fix_Man, Remark = @Remark, IsConSign = @IsConSign,
        Work_Fee = @Work_Fee, KeepFix_Period = @KeepFix_Period
      where ComUnit_ID = @ComUnit_ID and Fix_ID = @Fix_ID and Material_ID = @Material_ID
  else
  begin
    if (@RowNo = -1)
      select @RowNo = isnull(max(RowNo), 0) + 1 from bCarSubFix with (updlock, holdlock)
        where ComUnit_ID = @ComUnit_ID and Fix_ID = @Fix_ID
    insert into bCarSubFix (ComUnit_ID, Fix_ID, RowNo, Material_ID, Work_Item, Fix_Man, Remark, IsConSign, Work_Fee,
        KeepFix_Period)
      values (@ComUnit_ID, @Fix_ID, @RowNo, @Material_ID, @Work_Item, @Fix_Man, @Remark, @IsConSign, @Work_Fee,
        @KeepFix_Period)
  end
commit tran
GO
