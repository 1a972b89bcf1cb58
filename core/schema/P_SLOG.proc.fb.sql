SET TERM ^ ;
-- One operation-log row with the next LogID, taken through the counter so that two stations
-- logging at once never collide.
CREATE OR ALTER PROCEDURE P_SLOG (Opr_Date VARCHAR(30), Operator_Name VARCHAR(12), Opr_Text VARCHAR(100))
AS
  DECLARE VARIABLE NewID BIGINT;
BEGIN
  SELECT NewKey FROM P_NextKey('', 'sLog', 'sLog', 'LogID') INTO :NewID;
  INSERT INTO sLog (LogID, Opr_Date, Operator_Name, Opr_Text)
    VALUES (:NewID, CAST(:Opr_Date AS TIMESTAMP), :Operator_Name, :Opr_Text);
END^
SET TERM ; ^
