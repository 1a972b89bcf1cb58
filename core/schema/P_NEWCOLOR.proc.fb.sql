SET TERM ^ ;
-- The colour of a name: the existing row's ID, or a new row with max + 1 (first 1).
CREATE OR ALTER PROCEDURE P_NEWCOLOR (Color_Name VARCHAR(60))
RETURNS (RltNo VARCHAR(20))
AS
  DECLARE VARIABLE NewID INTEGER;
BEGIN
  EXECUTE STATEMENT ('select first 1 Color_ID from cColor where Color_Name = ?') (Color_Name) INTO :RltNo;
  IF (RltNo IS NULL) THEN
  BEGIN
    SELECT NewKey FROM P_NextKey('', 'Color', 'cColor', 'Color_ID') INTO :NewID;
    EXECUTE STATEMENT ('insert into cColor (Color_ID, Color_Name) values (?, ?)') (NewID, Color_Name);
    RltNo = NewID;
  END
  SUSPEND;
END^
SET TERM ; ^
