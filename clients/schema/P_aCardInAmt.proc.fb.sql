SET TERM ^ ;
-- A top-up of a member card: its row of aCardInAmt, and the card's total and balance raised by
-- the amount, in the caller's transaction.  The row's ListNo counts over every unit; it is
-- taken from its counter row here, so that two stations never share one (the value passed is
-- not used).  Gives the ListNo taken.
CREATE OR ALTER PROCEDURE P_aCardInAmt (
  ListNo INTEGER, ComUnit_ID VARCHAR(15), Leaguer_Card VARCHAR(20), ThisAdd_Amt DOUBLE PRECISION,
  Card_Agio DOUBLE PRECISION, Input_Date TIMESTAMP, Input_Man VARCHAR(20), Remark VARCHAR(80))
RETURNS (New_ListNo INTEGER)
AS
  DECLARE VARIABLE Stored BIGINT = 0;
BEGIN
  -- Rows written before the counter existed are counted once, when it is made.
  IF (NOT EXISTS (SELECT 1 FROM sNoCounter WHERE ComUnit_ID = '' AND Kind = 'CardInAmt' AND Head = '')) THEN
    SELECT COALESCE(MAX(ListNo), 0) FROM aCardInAmt INTO :Stored;
  SELECT Counter FROM P_TakeCounter('', 'CardInAmt', '', :Stored) INTO :New_ListNo;
  INSERT INTO aCardInAmt (ListNo, ComUnit_ID, Leaguer_Card, ThisAdd_Amt, Card_Agio, Input_Date, Input_Man, Remark)
    VALUES (:New_ListNo, :ComUnit_ID, :Leaguer_Card, :ThisAdd_Amt, :Card_Agio, :Input_Date, :Input_Man, :Remark);
  UPDATE aClient SET CardAdd_Amt = COALESCE(CardAdd_Amt, 0) + :ThisAdd_Amt,
                     CardRemain_Amt = COALESCE(CardRemain_Amt, 0) + :ThisAdd_Amt
   WHERE ComUnit_ID = :ComUnit_ID AND Leaguer_Card = :Leaguer_Card;
  SUSPEND;
END^
SET TERM ; ^
