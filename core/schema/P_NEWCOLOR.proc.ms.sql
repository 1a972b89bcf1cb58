-- The colour of a name: the existing row's ID, or a new row with max + 1 (first 1).  Both are
-- read under a lock held to the end of the transaction, so two stations naming one new colour
-- make one row, and two new colours never share an ID.
CREATE PROCEDURE dbo.P_NEWCOLOR @Color_Name varchar(60)
AS
SET NOCOUNT ON
SET XACT_ABORT ON
begin tran
  declare @NewID int
  select top 1 @NewID = Color_ID from cColor with (updlock, holdlock) where Color_Name = @Color_Name
  if (@NewID is null)
  begin
    select @NewID = isnull(max(Color_ID), 0) + 1 from cColor with (updlock, holdlock)
    insert into cColor (Color_ID, Color_Name) values (@NewID, @Color_Name)
  end
commit tran
select convert(varchar(20), @NewID) as RltNo
GO
