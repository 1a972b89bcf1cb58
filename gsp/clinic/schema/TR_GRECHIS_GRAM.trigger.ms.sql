-- The name pieces of clinic records follow their insert, their change of unit, number or
-- patient name, and their delete, in the same transaction.  A piece starts at every
-- character: two characters when the first or the second is not ASCII (a Chinese character),
-- three otherwise, shorter at the end of the name.
CREATE TRIGGER dbo.TR_GRECHIS_GRAM ON dbo.gRecHis AFTER INSERT, UPDATE, DELETE
AS
BEGIN
  SET NOCOUNT ON
  IF EXISTS (SELECT * FROM inserted) AND EXISTS (SELECT * FROM deleted)
     AND NOT (UPDATE(ComUnit_ID) OR UPDATE(RecMedi_No) OR UPDATE(Client_Name))
    RETURN
  DELETE g FROM gRecHisGram g JOIN deleted d ON g.ComUnit_ID = d.ComUnit_ID AND g.RecMedi_No = d.RecMedi_No
  INSERT INTO gRecHisGram (ComUnit_ID, Gram, RecMedi_No)
  SELECT DISTINCT t.ComUnit_ID,
         SUBSTRING(t.Client_Name, n.i, CASE WHEN UNICODE(SUBSTRING(t.Client_Name, n.i, 1)) > 127
                                             OR UNICODE(SUBSTRING(t.Client_Name, n.i + 1, 1)) > 127 THEN 2 ELSE 3 END),
         t.RecMedi_No
  FROM inserted t
  JOIN (SELECT TOP (20) ROW_NUMBER() OVER (ORDER BY (SELECT NULL)) AS i FROM sys.all_columns) n
    ON n.i <= LEN(t.Client_Name + N'.') - 1
END
