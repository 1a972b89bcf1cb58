SET TERM ^ ;
-- The name and short-code pieces of a goods row follow its insert, its change of code, short
-- code or name, and its delete, in the same transaction.  A piece starts at every character:
-- two characters when the first or the second is not ASCII (a Chinese character), three
-- otherwise, shorter at the end of the text.  The upgrade writes the pieces of goods saved
-- before the trigger by setting AMATEGRAM_FILL for its transaction and touching their rows.
CREATE OR ALTER TRIGGER TR_AMATERIAL_GRAM FOR aMaterial ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 1
AS
  DECLARE k INTEGER;
  DECLARE i INTEGER;
  DECLARE t VARCHAR(120);
  DECLARE g VARCHAR(3);
BEGIN
  IF (UPDATING) THEN
    IF (NEW.Material_ID IS NOT DISTINCT FROM OLD.Material_ID AND NEW.M_Abbr IS NOT DISTINCT FROM OLD.M_Abbr
        AND NEW.Material_Name IS NOT DISTINCT FROM OLD.Material_Name
        AND RDB$GET_CONTEXT('USER_TRANSACTION', 'AMATEGRAM_FILL') IS NULL) THEN
      EXIT;
  IF (NOT INSERTING) THEN
    DELETE FROM aMateGram WHERE Material_ID = OLD.Material_ID;
  IF (DELETING) THEN
    EXIT;
  k = 0;
  WHILE (k < 2) DO
  BEGIN
    t = IIF(k = 0, NEW.Material_Name, NEW.M_Abbr);
    i = 1;
    WHILE (i <= COALESCE(CHAR_LENGTH(t), 0)) DO
    BEGIN
      g = SUBSTRING(t FROM i FOR IIF(OCTET_LENGTH(SUBSTRING(t FROM i FOR 1)) > 1
                                     OR OCTET_LENGTH(SUBSTRING(t FROM i + 1 FOR 1)) > 1, 2, 3));
      IF (NOT EXISTS (SELECT * FROM aMateGram WHERE Gram = :g AND Material_ID = NEW.Material_ID)) THEN
        INSERT INTO aMateGram (Gram, Material_ID) VALUES (:g, NEW.Material_ID);
      i = i + 1;
    END
    k = k + 1;
  END
END^
SET TERM ; ^
