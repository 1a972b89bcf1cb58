-- Adds ('A') or changes ('E') one settlement row, for the sales-out save that follows a
-- requisition with its settlement.  The settlement's receivable follows its new total, and its
-- row 1 takes the amounts of the sales-out header row.
CREATE PROCEDURE dbo.P_bSettle @Action char(1), @ComUnit_ID varchar(15), @Settle_No varchar(15), @RowNo int,
  @Material_ID varchar(15), @Settle_Num float, @UnitPrice float, @Row_Remark varchar(100), @Input_Man varchar(20),
  @Input_Date datetime, @Work_Price float, @Order_ID int, @Retail_Price float, @Out_Agio float, @Work_Time float,
  @Fix_Man varchar(20), @Fix_Per float, @Client_ID varchar(12), @StorePos_ID int, @Settle_SignMan varchar(20),
  @Settle_Remark varchar(300), @OutFac_ChkMan varchar(20), @Settle_CashMan varchar(20), @Fix_No varchar(15),
  @Car_Type varchar(20), @Car_No varchar(15), @Car_KM float, @Work_Man varchar(20), @Settle_Date datetime,
  @AmtMode_ID int, @OShould_Amt float, @OReal_Amt float
AS
SET XACT_ABORT ON
begin tran
  declare @New_Row int, @C_Name varchar(80), @C_Card varchar(20), @C_Type varchar(20), @Total float, @First_Get int,
          @Get_ID int, @Head_Should float, @Head_Real float
  if (@Action = 'A')
  begin
    select @New_Row = @RowNo
    if (@New_Row = -1)
      select @New_Row = isnull(max(RowNo), 0) + 1 from bSettle with (updlock, holdlock)
        where ComUnit_ID = @ComUnit_ID and Settle_No = @Settle_No
    select top 1 @C_Name = c.Client_Name, @C_Card = c.Leaguer_Card, @C_Type = t.ClientType_Name
      from aClient c left join cClientType t on t.ClientType_ID = c.ClientType_ID
      where c.Client_ID = @Client_ID and c.ComUnit_ID = @ComUnit_ID
    insert into bSettle (ComUnit_ID, Settle_No, RowNo, Material_ID, Settle_Num, UnitPrice, Row_Remark, Input_Man,
        Input_Date, Work_Price, Order_ID, Retail_Price, Out_Agio, Work_Time, Fix_Man, Fix_Per, Client_ID,
        StorePos_ID, Settle_SignMan, Settle_Remark, OutFac_ChkMan, Settle_CashMan, Fix_No, Car_Type, Car_No,
        Car_KM, Work_Man, Settle_Date, AmtMode_ID, OShould_Amt, OReal_Amt, Client_Name, Leaguer_Card,
        ClientType_Name)
      values (@ComUnit_ID, @Settle_No, @New_Row, @Material_ID, @Settle_Num, @UnitPrice, @Row_Remark, @Input_Man,
        @Input_Date, @Work_Price, @Order_ID, @Retail_Price, @Out_Agio, @Work_Time, @Fix_Man, @Fix_Per, @Client_ID,
        @StorePos_ID, @Settle_SignMan, @Settle_Remark, @OutFac_ChkMan, @Settle_CashMan, @Fix_No, @Car_Type, @Car_No,
        @Car_KM, @Work_Man, @Settle_Date, @AmtMode_ID, @OShould_Amt, @OReal_Amt, @C_Name, @C_Card, @C_Type)
  end
  else if (@Action = 'E')
    update bSettle set Settle_Num = @Settle_Num, UnitPrice = @UnitPrice, Row_Remark = @Row_Remark,
        Client_ID = @Client_ID, StorePos_ID = @StorePos_ID, Settle_SignMan = @Settle_SignMan,
        Settle_Remark = @Settle_Remark, OutFac_ChkMan = @OutFac_ChkMan, Settle_CashMan = @Settle_CashMan,
        Fix_No = @Fix_No, Car_Type = @Car_Type, Car_No = @Car_No, Car_KM = @Car_KM, AmtMode_ID = @AmtMode_ID
      where ComUnit_ID = @ComUnit_ID and Settle_No = @Settle_No and Material_ID = @Material_ID

  select @Total = isnull(sum(Settle_Num * UnitPrice), 0) from bSettle
    where ComUnit_ID = @ComUnit_ID and Settle_No = @Settle_No
  select @First_Get = min(GetOrder_ID) from aShouldGet
    where ComUnit_ID = @ComUnit_ID and OutListNo = @Settle_No and EarnType_ID = 1
  if (@First_Get is null)
  begin
    -- The unit's next receivable key, held until the transaction ends.
    select @Get_ID = isnull(max(GetOrder_ID), 0) + 1 from aShouldGet with (updlock, holdlock)
      where ComUnit_ID = @ComUnit_ID
    insert into aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, GetCheQue_No, sGet_Date, sGet_Amt, GetRemark,
        EarnType_ID, sReal_Amt, HandleMan, Input_Man, Input_Date, OutListNo, RidMark, Rid_Amt, Cs_Seller)
      values (@ComUnit_ID, @Get_ID, @Client_ID, '', @Input_Date, @Total, '', 1, @Total, @Input_Man, @Input_Man,
        @Input_Date, @Settle_No, 'N', 0, @Input_Man)
  end
  else
    -- A changed settlement owes its new total.
    update aShouldGet set sGet_Amt = @Total where ComUnit_ID = @ComUnit_ID and GetOrder_ID = @First_Get

  select top 1 @Head_Should = OShould_Amt, @Head_Real = OReal_Amt from aOutMemo
    where ComUnit_ID = @ComUnit_ID and OutBase_No = @Settle_No and RowNo = 1
  update bSettle set OShould_Amt = @Head_Should, OReal_Amt = @Head_Real
    where ComUnit_ID = @ComUnit_ID and Settle_No = @Settle_No and RowNo = 1
commit tran
GO
