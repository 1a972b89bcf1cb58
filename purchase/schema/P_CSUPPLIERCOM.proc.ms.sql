-- A new ordinary supplier of the unit ('A'): its code ("03" and five digits) and its self
-- number (type, province and three digits) are drawn here under lock, whatever the caller
-- passed for them.  Other actions do nothing.
CREATE PROCEDURE dbo.P_CSUPPLIERCOM @FACTION char(1), @COMUNIT_ID varchar(15), @SUPPLIERCOM_ID varchar(12),
  @SUPPLIERCOM_NAME varchar(60), @CSPAY_ENDDAYS int, @S_ABBR varchar(10), @LINKMAN_NAME varchar(30), @TEL varchar(40),
  @MOBILE varchar(40), @POST_ADDR varchar(100), @POSTNO varchar(6), @E_MAIL varchar(60), @FAX varchar(20),
  @CHAIR_MAN varchar(10), @PROVIDER_BANK varchar(40), @BANK_ACCNO varchar(40), @FAX_NO varchar(30), @WEBADDR varchar(40),
  @REG_AMT float, @LICENSE_NO varchar(30), @DEAL_ITEM varchar(200), @STARTCO_DATE datetime, @S_SELLER varchar(10),
  @INPUT_MAN varchar(10), @INPUT_DATE datetime, @REMARK varchar(100), @SHOULDPAY_AMT float, @SUPPLIER_LEVEL varchar(5),
  @PERMIT_NO varchar(30), @GSP_NO varchar(20), @SUPPLYTYPE_ID varchar(5), @PROVINCE_ID varchar(5),
  @SUPPLYSELF_ID varchar(12), @GSPEnd_Date datetime, @PermitEnd_Date datetime, @LicenseEnd_Date datetime,
  @ImPower_Man varchar(60), @ImPower_Date datetime
AS
SET XACT_ABORT ON
if (@FACTION <> 'A') return
begin tran
  declare @Head varchar(10), @SelfNo varchar(12), @NewNo varchar(12)
  select @Head = ltrim(rtrim(isnull(@SUPPLYTYPE_ID, ''))) + ltrim(rtrim(isnull(@PROVINCE_ID, '')))
  select @SelfNo = max(right(SupplySelf_ID, 3)) + 1 from cSupplierCom with (updlock, holdlock)
    where ComUnit_ID = @COMUNIT_ID and left(SupplySelf_ID, len(@Head)) = @Head and len(SupplySelf_ID) > 3
  select @NewNo = max(right(SupplierCom_ID, 5)) + 1 from cSupplierCom with (updlock, holdlock)
    where ComUnit_ID = @COMUNIT_ID and Supplier_Level = '03' and len(SupplierCom_ID) > 5
  if (len(isnull(@SelfNo, '')) > 3 or len(isnull(@NewNo, '')) > 5)
  begin
    RAISERROR(N'供应商编号已用完', 16, 1)
    rollback tran
    return
  end
  select @SUPPLYSELF_ID = @Head + case when @SelfNo is null then '001' else replicate('0', 3 - len(@SelfNo)) + @SelfNo end
  select @SUPPLIERCOM_ID = '03' + case when @NewNo is null then '00001' else replicate('0', 5 - len(@NewNo)) + @NewNo end
  insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name, csPay_EndDays, S_Abbr, linkMan_Name, Tel,
      Mobile, Post_Addr, PostNo, E_Mail, Fax, Chair_Man, Provider_Bank, Bank_AccNo, Fax_No, WebAddr, Reg_Amt,
      License_No, Deal_Item, StartCo_Date, S_Seller, Input_Man, Input_Date, Remark, Supplier_Level, Permit_No,
      GSP_No, SupplyType_ID, Province_ID, SupplySelf_ID, GSPEnd_Date, PermitEnd_Date, LicenseEnd_Date,
      Code_Status, ImPower_Man, ImPower_Date)
    values (@COMUNIT_ID, @SUPPLIERCOM_ID, @SUPPLIERCOM_NAME, @CSPAY_ENDDAYS, @S_ABBR, @LINKMAN_NAME, @TEL,
      @MOBILE, @POST_ADDR, @POSTNO, @E_MAIL, @FAX, @CHAIR_MAN, @PROVIDER_BANK, @BANK_ACCNO, @FAX_NO, @WEBADDR, @REG_AMT,
      @LICENSE_NO, @DEAL_ITEM, @STARTCO_DATE, @S_SELLER, @INPUT_MAN, @INPUT_DATE, @REMARK, @SUPPLIER_LEVEL, @PERMIT_NO,
      @GSP_NO, @SUPPLYTYPE_ID, @PROVINCE_ID, @SUPPLYSELF_ID, @GSPEnd_Date, @PermitEnd_Date, @LicenseEnd_Date,
      N'使用', @ImPower_Man, @ImPower_Date)
commit tran
