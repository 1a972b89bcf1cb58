SET TERM ^ ;
-- One client of a unit added ('A'), changed ('E') or deleted ('D').  A new client's ID is the
-- next of its type from the unit's counter, drawn here inside the caller's transaction, whatever
-- the caller passed; the card number is the caller's (drawn by it from the card counter, or
-- empty).  Gives the client's ID.
CREATE OR ALTER PROCEDURE P_ACLIENT (
  ACTIONCMD CHAR(1), ComUnit_ID VARCHAR(15), ClientType_ID VARCHAR(5), Client_ID VARCHAR(12),
  Client_Name VARCHAR(80), Tel VARCHAR(60), linkMan_Name VARCHAR(30), Post_Addr VARCHAR(100),
  E_Mail VARCHAR(60), Fax VARCHAR(20), PostNo VARCHAR(6), Remark VARCHAR(100), Sex CHAR(2),
  BirthDay TIMESTAMP, IDcard VARCHAR(18), Leaguer_Card VARCHAR(20), Enrollment_ID VARCHAR(5),
  EnrollmentBeg_Date TIMESTAMP, EnrollmentEnd_Date TIMESTAMP, EduDegree_ID VARCHAR(5),
  Metier_ID VARCHAR(5), FamilyStructrue_ID VARCHAR(5), FamilyMInclude_ID VARCHAR(5),
  Province_ID VARCHAR(5), City_ID VARCHAR(5), Input_Date TIMESTAMP, Input_Man1 VARCHAR(20),
  C_Abbr VARCHAR(10), C_Seller VARCHAR(10), Client_Bank VARCHAR(40), Bank_AccNo VARCHAR(40),
  Tick_Level VARCHAR(10), Tick_Amt DOUBLE PRECISION, Permit_No VARCHAR(30), License_No VARCHAR(30),
  Permit_Date VARCHAR(10), Audit_TableNo VARCHAR(30), StartCo_Date TIMESTAMP,
  Agio_Rate DOUBLE PRECISION, ShouldGet_Amt DOUBLE PRECISION, Cheque_Odd DOUBLE PRECISION,
  Web_Addr VARCHAR(40), CardType_ID INTEGER, Car_Type VARCHAR(20), Car_No VARCHAR(15),
  Mobile VARCHAR(40), BalanceMode_ID VARCHAR(5), Receive_Man VARCHAR(20), Aim_Addr VARCHAR(80),
  Pact_Prefix VARCHAR(5), Client_Property VARCHAR(100), Un_Invoice CHAR(1), CertifiType_ID INTEGER,
  GSPEnd_Date TIMESTAMP, PermitEnd_Date TIMESTAMP, GSP_No VARCHAR(20), LicenseEnd_Date TIMESTAMP,
  Birth_Cal CHAR(4), Client_Kind VARCHAR(20), Client_Com VARCHAR(100), Client_Duty VARCHAR(40),
  Ill_His VARCHAR(500), Law_Man VARCHAR(80), Biz_Range VARCHAR(500))
RETURNS (CUR_NO VARCHAR(12))
AS
BEGIN
  IF (ACTIONCMD = 'A') THEN
  BEGIN
    -- Called by text: the numbering procedures may be made after this one.
    EXECUTE STATEMENT ('select first 1 NewNo from P_GetMaxNo_Client(?, ?)') (:ComUnit_ID, :ClientType_ID)
      INTO :Client_ID;
    INSERT INTO aClient (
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
    VALUES (
      :ComUnit_ID, :ClientType_ID, :Client_ID, :Client_Name, :Tel, :linkMan_Name, :Post_Addr,
      :E_Mail, :Fax, :PostNo, :Remark, :Sex, :BirthDay, :IDcard, :Leaguer_Card, :Enrollment_ID,
      :EnrollmentBeg_Date, :EnrollmentEnd_Date, :EduDegree_ID, :Metier_ID, :FamilyStructrue_ID,
      :FamilyMInclude_ID, :Province_ID, :City_ID, :Input_Date, :Input_Man1, :C_Abbr, :C_Seller,
      :Client_Bank, :Bank_AccNo, :Tick_Level, :Tick_Amt, :Permit_No, :License_No, :Permit_Date,
      :Audit_TableNo, :StartCo_Date, :Agio_Rate, :ShouldGet_Amt, :Cheque_Odd, :Web_Addr,
      :CardType_ID, :Car_Type, :Car_No, :Mobile, :BalanceMode_ID, :Receive_Man, :Aim_Addr,
      :Pact_Prefix, :Client_Property, :Un_Invoice, :CertifiType_ID, :GSPEnd_Date, :PermitEnd_Date,
      :GSP_No, :LicenseEnd_Date, :Birth_Cal, :Client_Kind, :Client_Com, :Client_Duty, :Ill_His,
      :Law_Man, :Biz_Range, 'Y', 0, 0, '使用');
  END
  ELSE IF (ACTIONCMD = 'E') THEN
    UPDATE aClient SET
      Client_Name = :Client_Name, Tel = :Tel, Post_Addr = :Post_Addr, Pact_Prefix = :Pact_Prefix,
      E_Mail = :E_Mail, Web_Addr = :Web_Addr, Fax = :Fax, PostNo = :PostNo, Remark = :Remark,
      Sex = :Sex, BirthDay = :BirthDay, IDcard = :IDcard, Leaguer_Card = :Leaguer_Card,
      Province_ID = :Province_ID, City_ID = :City_ID, Enrollment_ID = :Enrollment_ID,
      EnrollmentBeg_Date = :EnrollmentBeg_Date, EnrollmentEnd_Date = :EnrollmentEnd_Date,
      EduDegree_ID = :EduDegree_ID, Metier_ID = :Metier_ID,
      FamilyStructrue_ID = :FamilyStructrue_ID, FamilyMInclude_ID = :FamilyMInclude_ID,
      C_Abbr = :C_Abbr, C_Seller = :C_Seller, Client_Bank = :Client_Bank, Bank_AccNo = :Bank_AccNo,
      Tick_Level = :Tick_Level, Client_Property = :Client_Property, License_No = :License_No,
      StartCo_Date = :StartCo_Date, Agio_Rate = :Agio_Rate, linkMan_Name = :linkMan_Name,
      CardType_ID = :CardType_ID, Car_Type = :Car_Type, Mobile = :Mobile, Aim_Addr = :Aim_Addr,
      Receive_Man = :Receive_Man, BalanceMode_ID = :BalanceMode_ID, Car_No = :Car_No,
      Un_Invoice = :Un_Invoice, CertifiType_ID = :CertifiType_ID, GSPEnd_Date = :GSPEnd_Date,
      PermitEnd_Date = :PermitEnd_Date, GSP_No = :GSP_No, LicenseEnd_Date = :LicenseEnd_Date,
      Birth_Cal = :Birth_Cal, Client_Kind = :Client_Kind, Client_Com = :Client_Com,
      Client_Duty = :Client_Duty, Ill_His = :Ill_His, Law_Man = :Law_Man, Biz_Range = :Biz_Range
    WHERE ComUnit_ID = :ComUnit_ID AND Client_ID = :Client_ID;
  ELSE IF (ACTIONCMD = 'D') THEN
    DELETE FROM aClient WHERE ComUnit_ID = :ComUnit_ID AND Client_ID = :Client_ID;
  CUR_NO = Client_ID;
  SUSPEND;
END^
SET TERM ; ^
