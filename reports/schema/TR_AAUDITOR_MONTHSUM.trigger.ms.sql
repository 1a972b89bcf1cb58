-- The month sums of the batches follow every insert, change and delete of batches, in the
-- same transaction, as rows of differences (rows are only ever added there).
CREATE TRIGGER dbo.TR_AAUDITOR_MONTHSUM ON dbo.aAuditor AFTER INSERT, UPDATE, DELETE
AS
BEGIN
  SET NOCOUNT ON
  IF EXISTS (SELECT * FROM inserted) AND EXISTS (SELECT * FROM deleted)
     AND NOT (UPDATE(ComUnit_ID) OR UPDATE(In_Date) OR UPDATE(Material_ID) OR UPDATE(Audit_State)
              OR UPDATE(In_Num) OR UPDATE(Out_Num) OR UPDATE(Unit_Price))
    RETURN
  INSERT INTO aInMonthSum (ComUnit_ID, Sum_Month, Audited, Is_Service, In_Num, In_Num_Rows, In_Amt, In_Amt_Rows,
                           Stock_Num, Stock_Num_Rows, Stock_Amt, Stock_Amt_Rows)
  SELECT ComUnit_ID, YEAR(In_Date) * 100 + MONTH(In_Date), CASE WHEN Audit_State = 'V' THEN 1 ELSE 0 END,
         CASE WHEN Material_ID NOT LIKE 'FW%' THEN 0 ELSE 1 END,
         SUM(s * COALESCE(In_Num, 0)), SUM(s * CASE WHEN In_Num IS NULL THEN 0 ELSE 1 END),
         SUM(s * COALESCE(In_Num * Unit_Price, 0)), SUM(s * CASE WHEN In_Num * Unit_Price IS NULL THEN 0 ELSE 1 END),
         SUM(s * COALESCE(In_Num - Out_Num, 0)), SUM(s * CASE WHEN In_Num - Out_Num IS NULL THEN 0 ELSE 1 END),
         SUM(s * COALESCE(Unit_Price * (In_Num - Out_Num), 0)),
         SUM(s * CASE WHEN Unit_Price * (In_Num - Out_Num) IS NULL THEN 0 ELSE 1 END)
  FROM (SELECT 1 AS s, ComUnit_ID, In_Date, Audit_State, Material_ID, In_Num, Out_Num, Unit_Price FROM inserted
        UNION ALL
        SELECT -1, ComUnit_ID, In_Date, Audit_State, Material_ID, In_Num, Out_Num, Unit_Price FROM deleted) d
  WHERE In_Date IS NOT NULL
  GROUP BY ComUnit_ID, YEAR(In_Date) * 100 + MONTH(In_Date), CASE WHEN Audit_State = 'V' THEN 1 ELSE 0 END,
           CASE WHEN Material_ID NOT LIKE 'FW%' THEN 0 ELSE 1 END
END
