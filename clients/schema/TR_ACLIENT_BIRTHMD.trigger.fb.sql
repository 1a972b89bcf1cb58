SET TERM ^ ;
-- The month and day of a client's birthday follow every insert and change of the row, so the
-- birthday reminder finds its clients through an index; a date never given has none.
CREATE OR ALTER TRIGGER TR_ACLIENT_BIRTHMD FOR aClient ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (NEW.BirthDay IS NULL OR CAST(NEW.BirthDay AS DATE) <= DATE '1900-01-01') THEN
    NEW.Birth_MD = NULL;
  ELSE
    NEW.Birth_MD = LPAD(EXTRACT(MONTH FROM NEW.BirthDay), 2, '0') || '-' || LPAD(EXTRACT(DAY FROM NEW.BirthDay), 2, '0');
END^
SET TERM ; ^
