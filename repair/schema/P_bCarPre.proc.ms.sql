-- A vehicle order added ('A'), changed ('E') or deleted ('D') with its receivable, in one
-- transaction; returns the order's number.  A new order is numbered by its month, YYMM-NNN, one
-- above the unit's largest of that month, read under a lock held to the end of the transaction so
-- two stations never take the same number; a month past its 999th order stops the save.  The
-- receivable owes the total less what the buyer paid: the deposit, never below 0 nor above the
-- total.
CREATE PROCEDURE dbo.P_bCarPre @Action char(1), @ComUnit_ID varchar(15), @CarPre_No varchar(15), @CarPre_Date datetime,
  @Client_ID varchar(12), @Buy_Name varchar(80), @BuyName_Abbr varchar(10), @PrePay_Amt float, @Pre_Num float,
  @UnitPrice float, @Car_Type varchar(20), @Car_Status varchar(10), @Plate_Name varchar(20), @Plate_Fee float,
  @All_Amt float, @Tel varchar(20), @IDNo varchar(18), @Pick_Date datetime, @Addr varchar(100), @Content varchar(100),
  @Statement varchar(200), @BuySign_Name varchar(80), @BuySign_Date datetime, @Com_Name varchar(80),
  @ComSign_Date datetime, @Input_Man varchar(20), @Input_Date datetime
AS
SET XACT_ABORT ON
begin tran
  declare @Head varchar(5), @Counter int, @Get_ID int, @Top float, @Paid float, @Msg nvarchar(200)
  select @Top = case when isnull(@All_Amt, 0) > 0 then @All_Amt else 0 end
  select @Paid = case when isnull(@PrePay_Amt, 0) < 0 then 0 when @PrePay_Amt > @Top then @Top else @PrePay_Amt end
  if (@Action = 'A')
  begin
    set @Head = left(convert(varchar(6), @CarPre_Date, 12), 4) + '-'
    select @Counter = isnull(max(convert(int, right(CarPre_No, 3))), 0) + 1 from bCarPre with (updlock, holdlock)
      where ComUnit_ID = @ComUnit_ID and CarPre_No like @Head + '[0-9][0-9][0-9]'
    if (@Counter > 999) begin
      set @Msg = N'单据号 ' + @Head + N'… 的 3 位序号已用完，请修改单位信息中的单号格式';
      throw 50001, @Msg, 1;
    end
    set @CarPre_No = @Head + right('00' + convert(varchar(3), @Counter), 3)
    insert into bCarPre (ComUnit_ID, CarPre_No, CarPre_Date, Buy_Name, PrePay_Amt, Pre_Num, UnitPrice, Car_Type,
        Car_Status, Plate_Name, Plate_Fee, All_Amt, Tel, IDNo, Pick_Date, Addr, Content, Statement, BuySign_Name,
        BuySign_Date, Com_Name, ComSign_Date, Input_Man, Input_Date)
      values (@ComUnit_ID, @CarPre_No, @CarPre_Date, @Buy_Name, @PrePay_Amt, @Pre_Num, @UnitPrice, @Car_Type,
        @Car_Status, @Plate_Name, @Plate_Fee, @All_Amt, @Tel, @IDNo, @Pick_Date, @Addr, @Content, @Statement,
        @BuySign_Name, @BuySign_Date, @Com_Name, @ComSign_Date, @Input_Man, @Input_Date)
    -- The unit's next receivable key, held until the transaction ends.
    select @Get_ID = isnull(max(GetOrder_ID), 0) + 1 from aShouldGet with (updlock, holdlock)
      where ComUnit_ID = @ComUnit_ID
    insert into aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, GetCheQue_No, sGet_Date, sGet_Amt, GetRemark,
        EarnType_ID, sReal_Amt, HandleMan, Input_Man, Input_Date, OutListNo, Rid_Amt, RidMark, ComeNo, Cs_Seller)
      values (@ComUnit_ID, @Get_ID, @Client_ID, '', @CarPre_Date, @All_Amt, N'车辆订购', 1, @Paid, @Input_Man,
        @Input_Man, @Input_Date, @CarPre_No, 0, 'N', -1, @Input_Man)
  end
  else if (@Action = 'E')
  begin
    update bCarPre set CarPre_Date = @CarPre_Date, Buy_Name = @Buy_Name, PrePay_Amt = @PrePay_Amt, Pre_Num = @Pre_Num,
        UnitPrice = @UnitPrice, Car_Type = @Car_Type, Car_Status = @Car_Status, Plate_Name = @Plate_Name,
        Plate_Fee = @Plate_Fee, All_Amt = @All_Amt, Tel = @Tel, IDNo = @IDNo, Pick_Date = @Pick_Date, Addr = @Addr,
        Content = @Content, Statement = @Statement, BuySign_Name = @BuySign_Name, BuySign_Date = @BuySign_Date,
        Com_Name = @Com_Name, ComSign_Date = @ComSign_Date
      where ComUnit_ID = @ComUnit_ID and CarPre_No = @CarPre_No
    update aShouldGet set sGet_Date = @CarPre_Date, sGet_Amt = @All_Amt, sReal_Amt = @Paid, Get_ComName = @Client_ID,
        Cs_Seller = @Input_Man
      where ComUnit_ID = @ComUnit_ID and OutListNo = @CarPre_No
  end
  else if (@Action = 'D')
  begin
    delete from bCarPre where ComUnit_ID = @ComUnit_ID and CarPre_No = @CarPre_No
    delete from aShouldGet where ComUnit_ID = @ComUnit_ID and OutListNo = @CarPre_No and GetRemark = N'车辆订购'
  end
commit tran
select @CarPre_No as CarPre_No
GO
