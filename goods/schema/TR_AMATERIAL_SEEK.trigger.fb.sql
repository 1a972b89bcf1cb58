SET TERM ^ ;
-- The search copies of a goods row follow its insert, its change of code, short code or name,
-- and its delete, in the same transaction.
CREATE OR ALTER TRIGGER TR_AMATERIAL_SEEK FOR aMaterial ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
BEGIN
  IF (NOT INSERTING) THEN
  BEGIN
    IF (DELETING OR NEW.Material_ID IS DISTINCT FROM OLD.Material_ID) THEN
    BEGIN
      DELETE FROM aMateAbbr WHERE Material_ID = OLD.Material_ID;
      DELETE FROM aMateName WHERE Material_ID = OLD.Material_ID;
    END
    ELSE IF (NEW.M_Abbr IS NOT DISTINCT FROM OLD.M_Abbr AND NEW.Material_Name IS NOT DISTINCT FROM OLD.Material_Name) THEN
      EXIT;
  END
  IF (NOT DELETING) THEN
  BEGIN
    UPDATE OR INSERT INTO aMateAbbr (Material_ID, M_Abbr) VALUES (NEW.Material_ID, NEW.M_Abbr) MATCHING (Material_ID);
    UPDATE OR INSERT INTO aMateName (Material_ID, Material_Name) VALUES (NEW.Material_ID, NEW.Material_Name)
      MATCHING (Material_ID);
  END
END^
SET TERM ; ^
