SET TERM ^ ;
-- The state of a contract from its delivered quantities: 'N' while no sales-out row names it or
-- nothing is delivered, else 'G' while a line is short, 'L' when a line is over, 'E' when all
-- are exact.  'E' (a modify save) also writes the amount onto line 1; 'I' (a delivery) the
-- state only.
CREATE OR ALTER PROCEDURE P_APact_STATE (
  FACTION CHAR(1), COMUNIT_ID VARCHAR(15), PACT_NO VARCHAR(15), SUM_AMT DOUBLE PRECISION)
AS
DECLARE VARIABLE NEW_STATE CHAR(1);
DECLARE VARIABLE DELIVERED DOUBLE PRECISION;
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND Pact_No = :PACT_NO)) THEN
    NEW_STATE = 'N';
  ELSE IF (EXISTS (SELECT 1 FROM aPact WHERE ComUnit_ID = :COMUNIT_ID AND Pact_No = :PACT_NO AND Deliver_Num < Pact_Num)) THEN
    NEW_STATE = 'G';
  ELSE IF (EXISTS (SELECT 1 FROM aPact WHERE ComUnit_ID = :COMUNIT_ID AND Pact_No = :PACT_NO AND Deliver_Num > Pact_Num)) THEN
    NEW_STATE = 'L';
  ELSE
    NEW_STATE = 'E';
  SELECT SUM(Deliver_Num) FROM aPact WHERE ComUnit_ID = :COMUNIT_ID AND Pact_No = :PACT_NO INTO :DELIVERED;
  IF (DELIVERED = 0) THEN NEW_STATE = 'N';
  UPDATE aPact SET Pact_State = :NEW_STATE WHERE ComUnit_ID = :COMUNIT_ID AND Pact_No = :PACT_NO;
  IF (FACTION = 'E') THEN
    UPDATE aPact SET Sum_Amt = :SUM_AMT WHERE ComUnit_ID = :COMUNIT_ID AND Pact_No = :PACT_NO AND RowNo = 1;
END^
SET TERM ; ^
