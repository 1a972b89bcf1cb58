SET TERM ^ ;
-- A new ordinary supplier of the unit ('A'): its code and its self number (type, province and
-- a counter) are drawn inside the save, whatever the caller passed for them.  Other actions do
-- nothing.
CREATE OR ALTER PROCEDURE P_CSUPPLIERCOM (
  FACTION CHAR(1), COMUNIT_ID VARCHAR(15), SUPPLIERCOM_ID VARCHAR(12), SUPPLIERCOM_NAME VARCHAR(60),
  CSPAY_ENDDAYS INTEGER, S_ABBR VARCHAR(10), LINKMAN_NAME VARCHAR(30), TEL VARCHAR(40), MOBILE VARCHAR(40),
  POST_ADDR VARCHAR(100), POSTNO VARCHAR(6), E_MAIL VARCHAR(60), FAX VARCHAR(20), CHAIR_MAN VARCHAR(10),
  PROVIDER_BANK VARCHAR(40), BANK_ACCNO VARCHAR(40), FAX_NO VARCHAR(30), WEBADDR VARCHAR(40),
  REG_AMT DOUBLE PRECISION, LICENSE_NO VARCHAR(30), DEAL_ITEM VARCHAR(200), STARTCO_DATE TIMESTAMP,
  S_SELLER VARCHAR(10), INPUT_MAN VARCHAR(10), INPUT_DATE TIMESTAMP, REMARK VARCHAR(100),
  SHOULDPAY_AMT DOUBLE PRECISION, SUPPLIER_LEVEL VARCHAR(5), PERMIT_NO VARCHAR(30), GSP_NO VARCHAR(20),
  SUPPLYTYPE_ID VARCHAR(5), PROVINCE_ID VARCHAR(5), SUPPLYSELF_ID VARCHAR(12), GSPEnd_Date TIMESTAMP,
  PermitEnd_Date TIMESTAMP, LicenseEnd_Date TIMESTAMP, ImPower_Man VARCHAR(60), ImPower_Date TIMESTAMP)
AS
BEGIN
  IF (FACTION <> 'A') THEN EXIT;
  -- Called by text: the numbering procedures may be made after this one.
  EXECUTE STATEMENT ('select first 1 NewNo from P_GetMaxNo_SelfSupply(?, ?, ?)') (:COMUNIT_ID, :SUPPLYTYPE_ID, :PROVINCE_ID)
    INTO :SUPPLYSELF_ID;
  EXECUTE STATEMENT ('select first 1 NewNo from P_GetMaxNo_Supply(?)') (:COMUNIT_ID) INTO :SUPPLIERCOM_ID;
  INSERT INTO cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name, csPay_EndDays, S_Abbr, linkMan_Name, Tel,
      Mobile, Post_Addr, PostNo, E_Mail, Fax, Chair_Man, Provider_Bank, Bank_AccNo, Fax_No, WebAddr, Reg_Amt,
      License_No, Deal_Item, StartCo_Date, S_Seller, Input_Man, Input_Date, Remark, Supplier_Level, Permit_No,
      GSP_No, SupplyType_ID, Province_ID, SupplySelf_ID, GSPEnd_Date, PermitEnd_Date, LicenseEnd_Date,
      Code_Status, ImPower_Man, ImPower_Date)
    VALUES (:COMUNIT_ID, :SUPPLIERCOM_ID, :SUPPLIERCOM_NAME, :CSPAY_ENDDAYS, :S_ABBR, :LINKMAN_NAME, :TEL,
      :MOBILE, :POST_ADDR, :POSTNO, :E_MAIL, :FAX, :CHAIR_MAN, :PROVIDER_BANK, :BANK_ACCNO, :FAX_NO, :WEBADDR, :REG_AMT,
      :LICENSE_NO, :DEAL_ITEM, :STARTCO_DATE, :S_SELLER, :INPUT_MAN, :INPUT_DATE, :REMARK, :SUPPLIER_LEVEL, :PERMIT_NO,
      :GSP_NO, :SUPPLYTYPE_ID, :PROVINCE_ID, :SUPPLYSELF_ID, :GSPEnd_Date, :PermitEnd_Date, :LicenseEnd_Date,
      '使用', :ImPower_Man, :ImPower_Date);
END^
SET TERM ; ^
