-- A document number of the general pattern: the unit's prefix and format of the kind, the
-- date part, and a counter one above the largest of the unit's numbers with that head.  An
-- empty format value or ";" means no prefix and the kind's default; a value without ";" is
-- all format; the prefix is kept to 4 characters so that every number fits its 15.  The lock
-- keeps a second save of the unit waiting until the first has committed, so both never get
-- the same number; a counter beyond its digits stops the save instead of yielding none.
CREATE PROCEDURE dbo.P_GetMaxNo_Doc
  @ComUnit_ID varchar(15), @Kind varchar(20), @Doc_Date datetime, @NewNo varchar(15) output
AS
  declare @Fmt varchar(15), @Prefix varchar(15), @Pos int, @Sep varchar(1), @Head varchar(15), @Width int,
    @Like varchar(40), @Table sysname, @Column sysname, @Sql nvarchar(400), @Counter int, @Msg nvarchar(200);
  select @Fmt = case @Kind when 'In' then InWare_Fmt when 'Out' then OutBase_Fmt end
    from cComUnit where ComUnit_ID = @ComUnit_ID;
  select @Table = case @Kind when 'In' then 'aAuditor' when 'Out' then 'aOutMemo' end,
         @Column = case @Kind when 'In' then 'InWare_No' when 'Out' then 'OutBase_No' end;
  set @Fmt = ltrim(rtrim(isnull(@Fmt, '')));
  set @Prefix = '';
  if (@Fmt = '' or @Fmt = ';')
    set @Fmt = case @Kind when 'In' then 'YYMMDD001' else 'YYMM00001' end;
  else begin
    set @Pos = charindex(';', @Fmt);
    if (@Pos > 0) begin
      set @Prefix = left(left(@Fmt, @Pos - 1), 4);
      set @Fmt = substring(@Fmt, @Pos + 1, 15);
    end
  end
  set @Sep = case when charindex('-', @Fmt) > 0 then '-' else '' end;
  if (charindex('YYMMDD', @Fmt) > 0)
    select @Head = @Prefix + convert(varchar(6), @Doc_Date, 12) + @Sep, @Width = 3;
  else
    select @Head = @Prefix + left(convert(varchar(6), @Doc_Date, 12), 4) + @Sep, @Width = 5;
  set @Like = replace(replace(replace(replace(@Head, '\', '\\'), '%', '\%'), '_', '\_'), '[', '\[') + '%';
  -- The table and column come from the kind, never from outside.
  set @Sql = N'select @Counter = max(right(' + @Column + N', @Width)) + 1 from ' + @Table +
             N' with (updlock, holdlock) where ComUnit_ID = @ComUnit_ID and ' + @Column + N' like @Like escape ''\''';
  exec sp_executesql @Sql, N'@ComUnit_ID varchar(15), @Width int, @Like varchar(40), @Counter int output',
    @ComUnit_ID, @Width, @Like, @Counter output;
  set @Counter = isnull(@Counter, 1);
  if (len(@Counter) > @Width) begin
    set @Msg = N'单据号 ' + @Head + N'… 的 ' + convert(varchar, @Width) + N' 位序号已用完，请修改单位信息中的单号格式';
    throw 50001, @Msg, 1;
  end
  set @NewNo = @Head + replicate('0', @Width - len(@Counter)) + convert(varchar, @Counter);
GO
