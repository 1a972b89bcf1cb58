SET TERM ^ ;
-- A sales document's last payback date follows every insert, change and delete of its
-- receivable rows, in the same transaction.  Rows of no document ('' and the '-1' of receipts
-- booked to the client alone) are left out: no sale carries those numbers, and one row for all
-- of them would make every such receipt wait for the others.
CREATE OR ALTER TRIGGER TR_ASHOULDGET_BACK FOR aShouldGet ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
  DECLARE back TIMESTAMP;
  DECLARE unit VARCHAR(15);
  DECLARE doc VARCHAR(15);
  DECLARE pass INTEGER = 0;
BEGIN
  IF (UPDATING) THEN
    IF (NEW.ComUnit_ID IS NOT DISTINCT FROM OLD.ComUnit_ID AND NEW.OutListNo IS NOT DISTINCT FROM OLD.OutListNo
        AND NEW.sGet_Date IS NOT DISTINCT FROM OLD.sGet_Date) THEN
      EXIT;
  -- Pass 0: the document the row left (change, delete); pass 1: the one it joined (insert, change).
  WHILE (pass < 2) DO
  BEGIN
    unit = NULL;
    doc = NULL;
    IF (pass = 0 AND NOT INSERTING) THEN
    BEGIN
      unit = OLD.ComUnit_ID;
      doc = OLD.OutListNo;
    END
    IF (pass = 1 AND NOT DELETING) THEN
    BEGIN
      unit = NEW.ComUnit_ID;
      doc = NEW.OutListNo;
    END
    IF (doc IS NOT NULL AND doc <> '' AND doc <> '-1') THEN
    BEGIN
      back = NULL;
      SELECT MAX(sGet_Date) FROM aShouldGet WHERE ComUnit_ID = :unit AND OutListNo = :doc INTO :back;
      IF (back IS NULL) THEN
        DELETE FROM aOutBackDate WHERE ComUnit_ID = :unit AND OutListNo = :doc;
      ELSE
        UPDATE OR INSERT INTO aOutBackDate (ComUnit_ID, OutListNo, Back_Date) VALUES (:unit, :doc, :back)
          MATCHING (ComUnit_ID, OutListNo);
    END
    pass = pass + 1;
  END
END^
SET TERM ; ^
