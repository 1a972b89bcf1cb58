-- A sales document's last payback date follows every insert, change and delete of its
-- receivable rows, in the same transaction.  Rows of no document ('' and the '-1' of receipts
-- booked to the client alone) are left out.
CREATE TRIGGER dbo.TR_ASHOULDGET_BACK ON dbo.aShouldGet AFTER INSERT, UPDATE, DELETE
AS
BEGIN
  SET NOCOUNT ON
  IF EXISTS (SELECT * FROM inserted) AND EXISTS (SELECT * FROM deleted)
     AND NOT (UPDATE(ComUnit_ID) OR UPDATE(OutListNo) OR UPDATE(sGet_Date))
    RETURN
  DELETE b FROM aOutBackDate b
  WHERE EXISTS (SELECT * FROM inserted i WHERE i.ComUnit_ID = b.ComUnit_ID AND i.OutListNo = b.OutListNo)
     OR EXISTS (SELECT * FROM deleted d WHERE d.ComUnit_ID = b.ComUnit_ID AND d.OutListNo = b.OutListNo)
  INSERT INTO aOutBackDate (ComUnit_ID, OutListNo, Back_Date)
  SELECT s.ComUnit_ID, s.OutListNo, MAX(s.sGet_Date) FROM aShouldGet s
  WHERE s.sGet_Date IS NOT NULL AND s.OutListNo NOT IN ('', '-1')
    AND (EXISTS (SELECT * FROM inserted i WHERE i.ComUnit_ID = s.ComUnit_ID AND i.OutListNo = s.OutListNo)
         OR EXISTS (SELECT * FROM deleted d WHERE d.ComUnit_ID = s.ComUnit_ID AND d.OutListNo = s.OutListNo))
  GROUP BY s.ComUnit_ID, s.OutListNo
END
