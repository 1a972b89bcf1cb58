-- One client of a unit added ('A'), changed ('E') or deleted ('D'), in one transaction.  A
-- new client's ID is the next of its type, counted under lock so that a second station waits;
-- the card number is the caller's (drawn by its batch from the card counter, or empty).
-- Ends with the client's ID.
CREATE PROCEDURE dbo.P_aClient
  @Action char(1), @ComUnit_ID varchar(15), @ClientType_ID varchar(5),
  @Client_ID varchar(12) output, @Client_Name varchar(80), @Tel varchar(60),
  @linkMan_Name varchar(30), @Post_Addr varchar(100), @E_Mail varchar(60), @Fax varchar(20),
  @PostNo varchar(6), @Remark varchar(100), @Sex char(2), @BirthDay datetime, @IDcard varchar(18),
  @Leaguer_Card varchar(20), @Enrollment_ID varchar(5), @EnrollmentBeg_Date datetime,
  @EnrollmentEnd_Date datetime, @EduDegree_ID varchar(5), @Metier_ID varchar(5),
  @FamilyStructrue_ID varchar(5), @FamilyMInclude_ID varchar(5), @Province_ID varchar(5),
  @City_ID varchar(5), @Input_Date datetime, @Input_Man1 varchar(20), @C_Abbr varchar(10),
  @C_Seller varchar(10), @Client_Bank varchar(40), @Bank_AccNo varchar(40),
  @Tick_Level varchar(10), @Tick_Amt float, @Permit_No varchar(30), @License_No varchar(30),
  @Permit_Date varchar(10), @Audit_TableNo varchar(30), @StartCo_Date datetime, @Agio_Rate float,
  @ShouldGet_Amt float, @Cheque_Odd float, @Web_Addr varchar(40), @CardType_ID int,
  @Car_Type varchar(20), @Car_No varchar(15), @Mobile varchar(40), @BalanceMode_ID varchar(5),
  @Receive_Man varchar(20), @Aim_Addr varchar(80), @Pact_Prefix varchar(5),
  @Client_Property varchar(100), @Un_Invoice char(1), @CertifiType_ID int, @GSPEnd_Date datetime,
  @PermitEnd_Date datetime, @GSP_No varchar(20), @LicenseEnd_Date datetime, @Birth_Cal char(4),
  @Client_Kind varchar(20), @Client_Com varchar(100), @Client_Duty varchar(40),
  @Ill_His varchar(500), @Law_Man varchar(80), @Biz_Range varchar(500)
AS
SET XACT_ABORT ON
begin tran
if (@Action = 'A')
begin
  declare @Counter varchar(12)
  select @Counter = max(cast(right(Client_ID, 6) as int)) + 1 from aClient with (updlock, holdlock)
    where ComUnit_ID = @ComUnit_ID and ClientType_ID = @ClientType_ID and Client_ID <> 'gr001'
      and Client_ID <> 'matebad001' and len(Client_ID) > 6
  if (len(isnull(@Counter, '')) > 6)
  begin
    RAISERROR(N'客户编号已用完', 16, 1)
    rollback tran
    return
  end
  select @Client_ID = @ClientType_ID + case when @Counter is null then '000001'
    else replicate('0', 6 - len(@Counter)) + @Counter end
  insert into aClient (
      ComUnit_ID, ClientType_ID, Client_ID, Client_Name, Tel, linkMan_Name, Post_Addr, E_Mail, Fax,
      PostNo, Remark, Sex, BirthDay, IDcard, Leaguer_Card, Enrollment_ID, EnrollmentBeg_Date,
      EnrollmentEnd_Date, EduDegree_ID, Metier_ID, FamilyStructrue_ID, FamilyMInclude_ID,
      Province_ID, City_ID, Input_Date, Input_Man1, C_Abbr, C_Seller, Client_Bank, Bank_AccNo,
      Tick_Level, Tick_Amt, Permit_No, License_No, Permit_Date, Audit_TableNo, StartCo_Date,
      Agio_Rate, ShouldGet_Amt, Cheque_Odd, Web_Addr, CardType_ID, Car_Type, Car_No, Mobile,
      BalanceMode_ID, Receive_Man, Aim_Addr, Pact_Prefix, Client_Property, Un_Invoice,
      CertifiType_ID, GSPEnd_Date, PermitEnd_Date, GSP_No, LicenseEnd_Date, Birth_Cal, Client_Kind,
      Client_Com, Client_Duty, Ill_His, Law_Man, Biz_Range, Card_Status, CardAdd_Amt,
      CardRemain_Amt, Code_Status)
    values (
      @ComUnit_ID, @ClientType_ID, @Client_ID, @Client_Name, @Tel, @linkMan_Name, @Post_Addr,
      @E_Mail, @Fax, @PostNo, @Remark, @Sex, @BirthDay, @IDcard, @Leaguer_Card, @Enrollment_ID,
      @EnrollmentBeg_Date, @EnrollmentEnd_Date, @EduDegree_ID, @Metier_ID, @FamilyStructrue_ID,
      @FamilyMInclude_ID, @Province_ID, @City_ID, @Input_Date, @Input_Man1, @C_Abbr, @C_Seller,
      @Client_Bank, @Bank_AccNo, @Tick_Level, @Tick_Amt, @Permit_No, @License_No, @Permit_Date,
      @Audit_TableNo, @StartCo_Date, @Agio_Rate, @ShouldGet_Amt, @Cheque_Odd, @Web_Addr,
      @CardType_ID, @Car_Type, @Car_No, @Mobile, @BalanceMode_ID, @Receive_Man, @Aim_Addr,
      @Pact_Prefix, @Client_Property, @Un_Invoice, @CertifiType_ID, @GSPEnd_Date, @PermitEnd_Date,
      @GSP_No, @LicenseEnd_Date, @Birth_Cal, @Client_Kind, @Client_Com, @Client_Duty, @Ill_His,
      @Law_Man, @Biz_Range, 'Y', 0, 0, N'使用')
end
else if (@Action = 'E')
  update aClient set
      Client_Name = @Client_Name, Tel = @Tel, Post_Addr = @Post_Addr, Pact_Prefix = @Pact_Prefix,
      E_Mail = @E_Mail, Web_Addr = @Web_Addr, Fax = @Fax, PostNo = @PostNo, Remark = @Remark,
      Sex = @Sex, BirthDay = @BirthDay, IDcard = @IDcard, Leaguer_Card = @Leaguer_Card,
      Province_ID = @Province_ID, City_ID = @City_ID, Enrollment_ID = @Enrollment_ID,
      EnrollmentBeg_Date = @EnrollmentBeg_Date, EnrollmentEnd_Date = @EnrollmentEnd_Date,
      EduDegree_ID = @EduDegree_ID, Metier_ID = @Metier_ID,
      FamilyStructrue_ID = @FamilyStructrue_ID, FamilyMInclude_ID = @FamilyMInclude_ID,
      C_Abbr = @C_Abbr, C_Seller = @C_Seller, Client_Bank = @Client_Bank, Bank_AccNo = @Bank_AccNo,
      Tick_Level = @Tick_Level, Client_Property = @Client_Property, License_No = @License_No,
      StartCo_Date = @StartCo_Date, Agio_Rate = @Agio_Rate, linkMan_Name = @linkMan_Name,
      CardType_ID = @CardType_ID, Car_Type = @Car_Type, Mobile = @Mobile, Aim_Addr = @Aim_Addr,
      Receive_Man = @Receive_Man, BalanceMode_ID = @BalanceMode_ID, Car_No = @Car_No,
      Un_Invoice = @Un_Invoice, CertifiType_ID = @CertifiType_ID, GSPEnd_Date = @GSPEnd_Date,
      PermitEnd_Date = @PermitEnd_Date, GSP_No = @GSP_No, LicenseEnd_Date = @LicenseEnd_Date,
      Birth_Cal = @Birth_Cal, Client_Kind = @Client_Kind, Client_Com = @Client_Com,
      Client_Duty = @Client_Duty, Ill_His = @Ill_His, Law_Man = @Law_Man, Biz_Range = @Biz_Range
    where ComUnit_ID = @ComUnit_ID and Client_ID = @Client_ID
else if (@Action = 'D')
  delete from aClient where ComUnit_ID = @ComUnit_ID and Client_ID = @Client_ID
commit tran
select @Client_ID
