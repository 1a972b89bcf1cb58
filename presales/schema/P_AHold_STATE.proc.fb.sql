SET TERM ^ ;
-- The state of a reservation from its delivered quantities: 'N' while no sales-out row names it or
-- nothing is delivered, else 'G' while a line is short, 'L' when a line is over, 'E' when all
-- are exact.  'E' (a modify save) also writes the amount onto line 1; 'I' (a delivery) the
-- state only.
CREATE OR ALTER PROCEDURE P_AHold_STATE (
  FACTION CHAR(1), COMUNIT_ID VARCHAR(15), HOLD_NO VARCHAR(15), SUM_AMT DOUBLE PRECISION)
AS
DECLARE VARIABLE NEW_STATE CHAR(1);
DECLARE VARIABLE DELIVERED DOUBLE PRECISION;
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND Hold_No = :HOLD_NO)) THEN
    NEW_STATE = 'N';
  ELSE IF (EXISTS (SELECT 1 FROM aHold WHERE ComUnit_ID = :COMUNIT_ID AND Hold_No = :HOLD_NO AND OutH_Num < Hold_Num)) THEN
    NEW_STATE = 'G';
  ELSE IF (EXISTS (SELECT 1 FROM aHold WHERE ComUnit_ID = :COMUNIT_ID AND Hold_No = :HOLD_NO AND OutH_Num > Hold_Num)) THEN
    NEW_STATE = 'L';
  ELSE
    NEW_STATE = 'E';
  SELECT SUM(OutH_Num) FROM aHold WHERE ComUnit_ID = :COMUNIT_ID AND Hold_No = :HOLD_NO INTO :DELIVERED;
  IF (DELIVERED = 0) THEN NEW_STATE = 'N';
  UPDATE aHold SET Hold_State = :NEW_STATE WHERE ComUnit_ID = :COMUNIT_ID AND Hold_No = :HOLD_NO;
  IF (FACTION = 'E') THEN
    UPDATE aHold SET Sum_Amt = :SUM_AMT WHERE ComUnit_ID = :COMUNIT_ID AND Hold_No = :HOLD_NO AND RowNo = 1;
END^
SET TERM ; ^
