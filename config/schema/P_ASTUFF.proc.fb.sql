SET TERM ^ ;
-- A new staff record with the next Stuff_ID (1 for the first), taken through the key counter
-- so that two stations adding staff at once never collide.
CREATE OR ALTER PROCEDURE P_ASTUFF (Stuff_Name VARCHAR(20), Stuff_Abbr VARCHAR(10), Stuff_No VARCHAR(15),
  Duty VARCHAR(16), Tel VARCHAR(30), Stuff_Addr VARCHAR(100), Remark VARCHAR(100))
AS
  DECLARE VARIABLE NewID BIGINT;
BEGIN
  -- Called by text: the counter procedure may be created after this one.
  EXECUTE STATEMENT ('select NewKey from P_NextKey(?, ?, ?, ?)') ('', 'Stuff', 'aStuff', 'Stuff_ID') INTO :NewID;
  INSERT INTO aStuff (Stuff_ID, Stuff_Name, Stuff_Abbr, Stuff_No, Duty, Tel, Stuff_Addr, Remark)
    VALUES (:NewID, :Stuff_Name, :Stuff_Abbr, :Stuff_No, :Duty, :Tel, :Stuff_Addr, :Remark);
END^
SET TERM ; ^
