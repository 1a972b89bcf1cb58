-- The name and short-code pieces of goods rows follow their insert, their change of code,
-- short code or name, and their delete, in the same transaction.  A piece starts at every
-- character: two characters when the first or the second is not ASCII (a Chinese character),
-- three otherwise, shorter at the end of the text.
CREATE TRIGGER dbo.TR_AMATERIAL_GRAM ON dbo.aMaterial AFTER INSERT, UPDATE, DELETE
AS
BEGIN
  SET NOCOUNT ON
  IF EXISTS (SELECT * FROM inserted) AND EXISTS (SELECT * FROM deleted)
     AND NOT (UPDATE(Material_ID) OR UPDATE(M_Abbr) OR UPDATE(Material_Name))
    RETURN
  DELETE g FROM aMateGram g JOIN deleted d ON g.Material_ID = d.Material_ID
  INSERT INTO aMateGram (Gram, Material_ID)
  SELECT DISTINCT SUBSTRING(t.Txt, n.i, CASE WHEN UNICODE(SUBSTRING(t.Txt, n.i, 1)) > 127
                                              OR UNICODE(SUBSTRING(t.Txt, n.i + 1, 1)) > 127 THEN 2 ELSE 3 END),
         t.Material_ID
  FROM (SELECT Material_ID, Material_Name AS Txt FROM inserted
        UNION SELECT Material_ID, M_Abbr FROM inserted) t
  JOIN (SELECT TOP (120) ROW_NUMBER() OVER (ORDER BY (SELECT NULL)) AS i FROM sys.all_columns) n
    ON n.i <= LEN(t.Txt + N'.') - 1
END
