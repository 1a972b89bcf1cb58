-- The month sums of the sales rows follow every insert, change and delete of rows, in the
-- same transaction, as rows of differences (rows are only ever added there).
CREATE TRIGGER dbo.TR_AOUTMEMO_MONTHSUM ON dbo.aOutMemo AFTER INSERT, UPDATE, DELETE
AS
BEGIN
  SET NOCOUNT ON
  IF EXISTS (SELECT * FROM inserted) AND EXISTS (SELECT * FROM deleted)
     AND NOT (UPDATE(ComUnit_ID) OR UPDATE(PerOut_Date) OR UPDATE(Material_ID) OR UPDATE(Audit_State)
              OR UPDATE(PerOut_Num) OR UPDATE(Out_UnitPrice))
    RETURN
  INSERT INTO aOutMonthSum (ComUnit_ID, Sum_Month, Audited, Is_Service, Out_Num, Out_Num_Rows, Sale_Amt, Sale_Amt_Rows)
  SELECT ComUnit_ID, YEAR(PerOut_Date) * 100 + MONTH(PerOut_Date), CASE WHEN Audit_State = 'V' THEN 1 ELSE 0 END,
         CASE WHEN Material_ID NOT LIKE 'FW%' THEN 0 ELSE 1 END,
         SUM(s * COALESCE(PerOut_Num, 0)), SUM(s * CASE WHEN PerOut_Num IS NULL THEN 0 ELSE 1 END),
         SUM(s * COALESCE(PerOut_Num * Out_UnitPrice, 0)),
         SUM(s * CASE WHEN PerOut_Num * Out_UnitPrice IS NULL THEN 0 ELSE 1 END)
  FROM (SELECT 1 AS s, ComUnit_ID, PerOut_Date, Audit_State, Material_ID, PerOut_Num, Out_UnitPrice FROM inserted
        UNION ALL
        SELECT -1, ComUnit_ID, PerOut_Date, Audit_State, Material_ID, PerOut_Num, Out_UnitPrice FROM deleted) d
  WHERE PerOut_Date IS NOT NULL
  GROUP BY ComUnit_ID, YEAR(PerOut_Date) * 100 + MONTH(PerOut_Date), CASE WHEN Audit_State = 'V' THEN 1 ELSE 0 END,
           CASE WHEN Material_ID NOT LIKE 'FW%' THEN 0 ELSE 1 END
END
