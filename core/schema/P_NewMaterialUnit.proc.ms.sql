-- The goods unit of a name: the existing row's ID, or a new row with the next two-digit ID
-- (first "01").  Both are read under a lock held to the end of the transaction, so two stations
-- naming one new unit make one row, and two new units never share an ID; a 100th unit stops.
CREATE PROCEDURE dbo.P_NewMaterialUnit @MaterialUnit_Name varchar(60)
AS
SET NOCOUNT ON
SET XACT_ABORT ON
begin tran
  declare @RltNo varchar(20), @NewID int
  select top 1 @RltNo = MaterialUnit_ID from cMaterialUnit with (updlock, holdlock)
    where MaterialUnit_Name = @MaterialUnit_Name
  if (@RltNo is null)
  begin
    -- Only all-digit IDs count: another ID is read as no number rather than stopping.
    select @NewID = isnull(max(case when MaterialUnit_ID <> '' and MaterialUnit_ID not like '%[^0-9]%'
                                    then convert(int, MaterialUnit_ID) end), 0) + 1
      from cMaterialUnit with (updlock, holdlock)
    if (@NewID > 99) begin
      throw 50001, N'计量单位编号已用完（两位数字）', 1;
    end
    set @RltNo = right('0' + convert(varchar(3), @NewID), 2)
    insert into cMaterialUnit (MaterialUnit_ID, MaterialUnit_Name) values (@RltNo, @MaterialUnit_Name)
  end
commit tran
select @RltNo as RltNo
GO
