SET TERM ^ ;
-- The goods unit of a name: the existing row's ID, or a new row with the next two-digit ID
-- (first "01").
CREATE OR ALTER PROCEDURE P_NewMaterialUnit (MaterialUnit_Name VARCHAR(60))
RETURNS (RltNo VARCHAR(20))
AS
  DECLARE VARIABLE NewID INTEGER;
BEGIN
  EXECUTE STATEMENT ('select first 1 MaterialUnit_ID from cMaterialUnit where MaterialUnit_Name = ?')
    (MaterialUnit_Name) INTO :RltNo;
  IF (RltNo IS NULL) THEN
  BEGIN
    SELECT NewKey FROM P_NextKey('', 'MaterialUnit', 'cMaterialUnit', 'MaterialUnit_ID') INTO :NewID;
    IF (NewID > 99) THEN
      EXCEPTION E_NUMBER_FULL '计量单位编号已用完（两位数字）';
    RltNo = LPAD(NewID, 2, '0');
    EXECUTE STATEMENT ('insert into cMaterialUnit (MaterialUnit_ID, MaterialUnit_Name) values (?, ?)') (RltNo, MaterialUnit_Name);
  END
  SUSPEND;
END^
SET TERM ; ^
