-- Creates a goods record from a name typed into a document, with the next quick code of the
-- prefix (the big class): prefix + six digits, numeric maximum + 1, the first prefix + "010001";
-- returns the code.  Codes whose last six characters are not digits are passed over.  The
-- maximum is read under a lock held to the end of the transaction, so a second creator waits
-- and the two never share one code.
CREATE PROCEDURE dbo.P_NEWMATERIAL_MINI @MATERIAL_ID varchar(15), @MATERIAL_NAME varchar(120),
  @MATERIAL_BIGTYPE varchar(4), @MIDTYPE_ID varchar(4), @MATERIAL_TINYTYPE varchar(4), @MATERIAL_UNIT varchar(3),
  @COLOR_ID int, @MATERIAL_PATTERN varchar(60), @USE_FLAG char(1), @MREMARK varchar(100), @COST_PRICE float,
  @M_ABBR varchar(30), @LOWEST_NUM float, @TOP_NUM float, @CREATE_ADDR varchar(60), @BAR_NO varchar(30)
AS
SET NOCOUNT ON
SET XACT_ABORT ON
begin tran
  declare @Prefix varchar(4), @Like varchar(20), @Next bigint, @RltID varchar(15)
  set @Prefix = ltrim(rtrim(isnull(@MATERIAL_BIGTYPE, '')))
  set @Like = replace(replace(replace(@Prefix, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  -- The digits are tested before they are read as a number: other codes count as nothing.
  select @Next = max(case when right(Material_ID, 6) like '[0-9][0-9][0-9][0-9][0-9][0-9]'
                          then convert(bigint, right(Material_ID, 6)) end)
    from aMaterial with (updlock, holdlock)
    where Material_ID like @Like and len(Material_ID) >= len(@Prefix) + 6
  set @Next = case when @Next is null then 10001 else @Next + 1 end
  set @RltID = @Prefix + case when @Next > 999999 then convert(varchar(15), @Next)
                              else right('00000' + convert(varchar(15), @Next), 6) end
  insert into aMaterial (Material_ID, Material_Name, Material_BigType, MidType_ID, Material_TinyType, Material_Unit,
      Color_ID, Material_Pattern, Use_Flag, mRemark, Cost_Price, M_Abbr, Lowest_Num, Top_Num, Create_Addr, Bar_No)
    values (@RltID, @MATERIAL_NAME, @MATERIAL_BIGTYPE, @MIDTYPE_ID, @MATERIAL_TINYTYPE, @MATERIAL_UNIT, @COLOR_ID,
      @MATERIAL_PATTERN, @USE_FLAG, @MREMARK, @COST_PRICE, @M_ABBR, @LOWEST_NUM, @TOP_NUM, @CREATE_ADDR, @BAR_NO)
commit tran
select @RltID as RltID
GO
