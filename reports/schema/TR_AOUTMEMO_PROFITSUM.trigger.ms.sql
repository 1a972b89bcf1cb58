-- The profit sums of the sales rows follow every insert, change and delete of rows, in the same
-- transaction, as rows of differences (rows are only ever added there): a row with a stock-in
-- price under the goods code '', one without under its goods.
CREATE TRIGGER dbo.TR_AOUTMEMO_PROFITSUM ON dbo.aOutMemo AFTER INSERT, UPDATE, DELETE
AS
BEGIN
  SET NOCOUNT ON
  IF EXISTS (SELECT * FROM inserted) AND EXISTS (SELECT * FROM deleted)
     AND NOT (UPDATE(ComUnit_ID) OR UPDATE(PerOut_Date) OR UPDATE(Material_ID) OR UPDATE(Audit_State) OR UPDATE(PerOut_Num)
              OR UPDATE(Out_UnitPrice) OR UPDATE(Unit_Price) OR UPDATE(CardFee) OR UPDATE(InvoiceFee))
    RETURN
  INSERT INTO aProfitMonthSum (ComUnit_ID, Sum_Month, Audited, Material_ID, Profit, Profit_Rows, Sale_Less_Fees, Cost_Num, Cost_Rows)
  SELECT ComUnit_ID, YEAR(PerOut_Date) * 100 + MONTH(PerOut_Date), CASE WHEN Audit_State = 'V' THEN 1 ELSE 0 END, Goods,
         SUM(CASE WHEN Goods = '' THEN s * COALESCE(PerOut_Num * (Out_UnitPrice - Unit_Price) - Fees, 0) ELSE 0 END),
         SUM(CASE WHEN Goods = '' AND PerOut_Num * (Out_UnitPrice - Unit_Price) IS NOT NULL THEN s ELSE 0 END),
         SUM(CASE WHEN Goods <> '' THEN s * COALESCE(PerOut_Num * Out_UnitPrice - Fees, 0) ELSE 0 END),
         SUM(CASE WHEN Goods <> '' AND PerOut_Num * Out_UnitPrice IS NOT NULL THEN s * PerOut_Num ELSE 0 END),
         SUM(CASE WHEN Goods <> '' AND PerOut_Num * Out_UnitPrice IS NOT NULL THEN s ELSE 0 END)
  FROM (SELECT 1 AS s, ComUnit_ID, PerOut_Date, Audit_State, PerOut_Num, Out_UnitPrice, Unit_Price,
               COALESCE(CardFee, 0) + COALESCE(InvoiceFee, 0) AS Fees,
               CASE WHEN COALESCE(Unit_Price, 0) <> 0 THEN '' ELSE Material_ID END AS Goods FROM inserted
        UNION ALL
        SELECT -1, ComUnit_ID, PerOut_Date, Audit_State, PerOut_Num, Out_UnitPrice, Unit_Price,
               COALESCE(CardFee, 0) + COALESCE(InvoiceFee, 0),
               CASE WHEN COALESCE(Unit_Price, 0) <> 0 THEN '' ELSE Material_ID END FROM deleted) d
  WHERE PerOut_Date IS NOT NULL AND Goods IS NOT NULL
  GROUP BY ComUnit_ID, YEAR(PerOut_Date) * 100 + MONTH(PerOut_Date), CASE WHEN Audit_State = 'V' THEN 1 ELSE 0 END, Goods
END
