-- The month and day of a client's birthday follow every insert and change of the birthday, so
-- the birthday reminder finds its clients through an index; a date never given has none.
CREATE TRIGGER dbo.TR_ACLIENT_BIRTHMD ON dbo.aClient AFTER INSERT, UPDATE
AS
BEGIN
  SET NOCOUNT ON
  IF NOT UPDATE(BirthDay) RETURN
  UPDATE a SET Birth_MD = CASE WHEN i.BirthDay IS NULL OR i.BirthDay <= '1900-01-01' THEN NULL
                               ELSE substring(convert(varchar(10), i.BirthDay, 21), 6, 5) END
  FROM aClient a JOIN inserted i ON a.ComUnit_ID = i.ComUnit_ID AND a.Client_ID = i.Client_ID
END
