-- A document number of the general pattern: the head the program registered for the unit's
-- stored format of the kind (sNoFormat: prefix, date part, separator, counter width) and a
-- counter one above the largest of the unit's numbers with that head.  The lock keeps a
-- second save of the unit waiting until the first has committed, so both never get the same
-- number; a counter beyond its digits stops the save instead of yielding none.
CREATE PROCEDURE dbo.P_GetMaxNo_Doc
  @ComUnit_ID varchar(15), @Kind varchar(20), @Doc_Date datetime, @NewNo varchar(15) output
AS
  declare @Fmt nvarchar(15), @Prefix nvarchar(15), @ByDay smallint, @Sep nvarchar(1), @Head nvarchar(40), @Width int,
    @Like nvarchar(80), @Table sysname, @Column sysname, @Sql nvarchar(400), @Counter int, @Msg nvarchar(200);
  select @Fmt = case @Kind when 'In' then InWare_Fmt when 'Out' then OutBase_Fmt end
    from cComUnit where ComUnit_ID = @ComUnit_ID;
  select @Table = case @Kind when 'In' then 'aAuditor' when 'Out' then 'aOutMemo' end,
         @Column = case @Kind when 'In' then 'InWare_No' when 'Out' then 'OutBase_No' end;
  set @Fmt = isnull(@Fmt, '');
  select @Prefix = No_Prefix, @ByDay = By_Day, @Sep = No_Sep, @Width = No_Width
    from sNoFormat where Kind = @Kind and Fmt_Text = @Fmt;
  if (@Width is null) begin
    set @Msg = N'单位 ' + @ComUnit_ID + N' 的单号格式“' + @Fmt + N'”尚未登记，请重新登录或在单位信息中保存该单位';
    throw 50001, @Msg, 1;
  end
  set @Head = @Prefix + case when @ByDay = 1 then convert(varchar(6), @Doc_Date, 12)
                             else left(convert(varchar(6), @Doc_Date, 12), 4) end + @Sep;
  set @Like = replace(replace(replace(replace(@Head, '\', '\\'), '%', '\%'), '_', '\_'), '[', '\[') + '%';
  -- The table and column come from the kind, never from outside.
  set @Sql = N'select @Counter = max(right(' + @Column + N', @Width)) + 1 from ' + @Table +
             N' with (updlock, holdlock) where ComUnit_ID = @ComUnit_ID and ' + @Column + N' like @Like escape ''\''';
  exec sp_executesql @Sql, N'@ComUnit_ID varchar(15), @Width int, @Like nvarchar(80), @Counter int output',
    @ComUnit_ID, @Width, @Like, @Counter output;
  set @Counter = isnull(@Counter, 1);
  if (len(@Counter) > @Width) begin
    set @Msg = N'单据号 ' + @Head + N'… 的 ' + convert(varchar, @Width) + N' 位序号已用完，请修改单位信息中的单号格式';
    throw 50001, @Msg, 1;
  end
  set @NewNo = @Head + replicate('0', @Width - len(@Counter)) + convert(varchar, @Counter);
GO
