SET TERM ^ ;
-- A follow-up visit: 'A' adds it under the next List_No, which counts over every unit and is
-- taken from its counter row, so that two stations never share one (the number passed is not
-- used); 'E' rewrites the unit's visit of that number, its operator and entry date kept.  Any
-- other action changes nothing.  Gives the number and the rows written.
CREATE OR ALTER PROCEDURE P_ACLIENTVISIT (
  ACTIONCMD CHAR(1), ComUnit_ID VARCHAR(15), List_No INTEGER, Client_ID VARCHAR(12), Visit_Mode VARCHAR(20),
  DriveCard_Date TIMESTAMP, YearChk_Date TIMESTAMP, RoadFee_Date TIMESTAMP, SecondFix_Date TIMESTAMP,
  Insure_Date TIMESTAMP, Maintain_Date TIMESTAMP, Client_Satis VARCHAR(30), Visit_Man VARCHAR(20),
  Matter_Advice VARCHAR(1000), ReVisit_Date TIMESTAMP, Is_ReVisit CHAR(2), Remark VARCHAR(200),
  Visit_Date TIMESTAMP, Input_Man VARCHAR(20), Input_Date TIMESTAMP)
RETURNS (New_List_No INTEGER, Rows_Written INTEGER)
AS
  DECLARE VARIABLE Stored BIGINT = 0;
BEGIN
  New_List_No = List_No;
  Rows_Written = 0;
  IF (ACTIONCMD = 'A') THEN
  BEGIN
    -- Rows written before the counter existed are counted once, when it is made.
    IF (NOT EXISTS (SELECT 1 FROM sNoCounter WHERE ComUnit_ID = '' AND Kind = 'ClientVisit' AND Head = '')) THEN
      SELECT COALESCE(MAX(List_No), 0) FROM aClientVisit INTO :Stored;
    SELECT Counter FROM P_TakeCounter('', 'ClientVisit', '', :Stored) INTO :New_List_No;
    INSERT INTO aClientVisit (ComUnit_ID, List_No, Client_ID, Visit_Mode, DriveCard_Date, YearChk_Date, RoadFee_Date,
      SecondFix_Date, Insure_Date, Maintain_Date, Client_Satis, Visit_Man, Matter_Advice, ReVisit_Date, Is_ReVisit,
      Remark, Input_Man, Input_Date, Visit_Date)
    VALUES (:ComUnit_ID, :New_List_No, :Client_ID, :Visit_Mode, :DriveCard_Date, :YearChk_Date, :RoadFee_Date,
      :SecondFix_Date, :Insure_Date, :Maintain_Date, :Client_Satis, :Visit_Man, :Matter_Advice, :ReVisit_Date,
      :Is_ReVisit, :Remark, :Input_Man, :Input_Date, :Visit_Date);
    Rows_Written = ROW_COUNT;
  END
  ELSE IF (ACTIONCMD = 'E') THEN
  BEGIN
    UPDATE aClientVisit SET Client_ID = :Client_ID, Visit_Mode = :Visit_Mode, DriveCard_Date = :DriveCard_Date,
      YearChk_Date = :YearChk_Date, RoadFee_Date = :RoadFee_Date, SecondFix_Date = :SecondFix_Date,
      Insure_Date = :Insure_Date, Maintain_Date = :Maintain_Date, Client_Satis = :Client_Satis,
      Visit_Man = :Visit_Man, Matter_Advice = :Matter_Advice, ReVisit_Date = :ReVisit_Date,
      Is_ReVisit = :Is_ReVisit, Remark = :Remark, Visit_Date = :Visit_Date
     WHERE List_No = :List_No AND ComUnit_ID = :ComUnit_ID;
    Rows_Written = ROW_COUNT;
  END
  SUSPEND;
END^
SET TERM ; ^
