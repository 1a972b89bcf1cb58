SET TERM ^ ;
-- The name pieces of a clinic record follow its insert, its change of unit, number or patient
-- name, and its delete, in the same transaction.  A piece starts at every character: two
-- characters when the first or the second is not ASCII (a Chinese character), three
-- otherwise, shorter at the end of the name.  The upgrade writes the pieces of records saved
-- before the trigger by setting GRECHISGRAM_FILL for its transaction and touching their rows.
CREATE OR ALTER TRIGGER TR_GRECHIS_GRAM FOR gRecHis ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
  DECLARE i INTEGER;
  DECLARE t VARCHAR(20);
  DECLARE g VARCHAR(3);
BEGIN
  IF (UPDATING) THEN
    IF (NEW.ComUnit_ID IS NOT DISTINCT FROM OLD.ComUnit_ID AND NEW.RecMedi_No IS NOT DISTINCT FROM OLD.RecMedi_No
        AND NEW.Client_Name IS NOT DISTINCT FROM OLD.Client_Name
        AND RDB$GET_CONTEXT('USER_TRANSACTION', 'GRECHISGRAM_FILL') IS NULL) THEN
      EXIT;
  IF (NOT INSERTING) THEN
    DELETE FROM gRecHisGram WHERE ComUnit_ID = OLD.ComUnit_ID AND RecMedi_No = OLD.RecMedi_No;
  IF (DELETING) THEN
    EXIT;
  t = NEW.Client_Name;
  i = 1;
  WHILE (i <= COALESCE(CHAR_LENGTH(t), 0)) DO
  BEGIN
    g = SUBSTRING(t FROM i FOR IIF(OCTET_LENGTH(SUBSTRING(t FROM i FOR 1)) > 1
                                   OR OCTET_LENGTH(SUBSTRING(t FROM i + 1 FOR 1)) > 1, 2, 3));
    UPDATE OR INSERT INTO gRecHisGram (ComUnit_ID, Gram, RecMedi_No) VALUES (NEW.ComUnit_ID, :g, NEW.RecMedi_No)
      MATCHING (ComUnit_ID, Gram, RecMedi_No);
    i = i + 1;
  END
END^
SET TERM ; ^
