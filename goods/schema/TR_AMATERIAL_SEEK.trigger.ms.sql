-- The search copies of goods rows follow their insert, their change of code, short code or
-- name, and their delete, in the same transaction.
CREATE TRIGGER dbo.TR_AMATERIAL_SEEK ON dbo.aMaterial AFTER INSERT, UPDATE, DELETE
AS
BEGIN
  SET NOCOUNT ON
  IF EXISTS (SELECT * FROM inserted) AND EXISTS (SELECT * FROM deleted)
     AND NOT (UPDATE(Material_ID) OR UPDATE(M_Abbr) OR UPDATE(Material_Name))
    RETURN
  DELETE s FROM aMateAbbr s JOIN deleted d ON s.Material_ID = d.Material_ID
  DELETE s FROM aMateName s JOIN deleted d ON s.Material_ID = d.Material_ID
  INSERT INTO aMateAbbr (Material_ID, M_Abbr) SELECT Material_ID, M_Abbr FROM inserted
  INSERT INTO aMateName (Material_ID, Material_Name) SELECT Material_ID, Material_Name FROM inserted
END
