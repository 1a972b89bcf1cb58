SET TERM ^ ;
-- The profit sums of the sales rows follow every insert, change and delete of a row, in the
-- same transaction, as a row of differences (rows are only ever added there).  A row with a
-- stock-in price counts its profit under the goods code ''; a row without one its sales less
-- fees and its quantity under its goods, costed when the analysis runs.  The old and new values
-- go through variables, as in TR_AOUTMEMO_MONTHSUM.
CREATE OR ALTER TRIGGER TR_AOUTMEMO_PROFITSUM FOR aOutMemo ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 2
AS
  DECLARE has_old SMALLINT = 0;
  DECLARE o_unit VARCHAR(15);
  DECLARE o_month INTEGER;
  DECLARE o_audited SMALLINT;
  DECLARE o_goods VARCHAR(15);
  DECLARE o_profit DOUBLE PRECISION = 0;
  DECLARE o_profit_rows INTEGER = 0;
  DECLARE o_sale DOUBLE PRECISION = 0;
  DECLARE o_cost_num DOUBLE PRECISION = 0;
  DECLARE o_cost_rows INTEGER = 0;
  DECLARE has_new SMALLINT = 0;
  DECLARE n_unit VARCHAR(15);
  DECLARE n_month INTEGER;
  DECLARE n_audited SMALLINT;
  DECLARE n_goods VARCHAR(15);
  DECLARE n_profit DOUBLE PRECISION = 0;
  DECLARE n_profit_rows INTEGER = 0;
  DECLARE n_sale DOUBLE PRECISION = 0;
  DECLARE n_cost_num DOUBLE PRECISION = 0;
  DECLARE n_cost_rows INTEGER = 0;
BEGIN
  IF (UPDATING) THEN
    IF (NEW.ComUnit_ID IS NOT DISTINCT FROM OLD.ComUnit_ID AND NEW.PerOut_Date IS NOT DISTINCT FROM OLD.PerOut_Date
        AND NEW.Material_ID IS NOT DISTINCT FROM OLD.Material_ID AND NEW.Audit_State IS NOT DISTINCT FROM OLD.Audit_State
        AND NEW.PerOut_Num IS NOT DISTINCT FROM OLD.PerOut_Num AND NEW.Out_UnitPrice IS NOT DISTINCT FROM OLD.Out_UnitPrice
        AND NEW.Unit_Price IS NOT DISTINCT FROM OLD.Unit_Price AND NEW.CardFee IS NOT DISTINCT FROM OLD.CardFee
        AND NEW.InvoiceFee IS NOT DISTINCT FROM OLD.InvoiceFee) THEN
      EXIT;
  -- A row without a date belongs to no month; one without a price or goods code has no profit.
  IF (NOT INSERTING AND OLD.PerOut_Date IS NOT NULL) THEN
  BEGIN
    o_goods = IIF(COALESCE(OLD.Unit_Price, 0) <> 0, '', OLD.Material_ID);
    has_old = IIF(o_goods IS NULL, 0, 1);
    o_unit = OLD.ComUnit_ID;
    o_month = EXTRACT(YEAR FROM OLD.PerOut_Date) * 100 + EXTRACT(MONTH FROM OLD.PerOut_Date);
    o_audited = IIF(OLD.Audit_State = 'V', 1, 0);
    IF (o_goods = '') THEN
    BEGIN
      o_profit = COALESCE(OLD.PerOut_Num * (OLD.Out_UnitPrice - OLD.Unit_Price) - COALESCE(OLD.CardFee, 0) - COALESCE(OLD.InvoiceFee, 0), 0);
      o_profit_rows = IIF(OLD.PerOut_Num * (OLD.Out_UnitPrice - OLD.Unit_Price) IS NULL, 0, 1);
    END
    ELSE IF (OLD.PerOut_Num * OLD.Out_UnitPrice IS NOT NULL) THEN
    BEGIN
      o_sale = OLD.PerOut_Num * OLD.Out_UnitPrice - COALESCE(OLD.CardFee, 0) - COALESCE(OLD.InvoiceFee, 0);
      o_cost_num = OLD.PerOut_Num;
      o_cost_rows = 1;
    END
  END
  IF (NOT DELETING AND NEW.PerOut_Date IS NOT NULL) THEN
  BEGIN
    n_goods = IIF(COALESCE(NEW.Unit_Price, 0) <> 0, '', NEW.Material_ID);
    has_new = IIF(n_goods IS NULL, 0, 1);
    n_unit = NEW.ComUnit_ID;
    n_month = EXTRACT(YEAR FROM NEW.PerOut_Date) * 100 + EXTRACT(MONTH FROM NEW.PerOut_Date);
    n_audited = IIF(NEW.Audit_State = 'V', 1, 0);
    IF (n_goods = '') THEN
    BEGIN
      n_profit = COALESCE(NEW.PerOut_Num * (NEW.Out_UnitPrice - NEW.Unit_Price) - COALESCE(NEW.CardFee, 0) - COALESCE(NEW.InvoiceFee, 0), 0);
      n_profit_rows = IIF(NEW.PerOut_Num * (NEW.Out_UnitPrice - NEW.Unit_Price) IS NULL, 0, 1);
    END
    ELSE IF (NEW.PerOut_Num * NEW.Out_UnitPrice IS NOT NULL) THEN
    BEGIN
      n_sale = NEW.PerOut_Num * NEW.Out_UnitPrice - COALESCE(NEW.CardFee, 0) - COALESCE(NEW.InvoiceFee, 0);
      n_cost_num = NEW.PerOut_Num;
      n_cost_rows = 1;
    END
  END
  IF (has_old = 1 AND has_new = 1 AND o_unit = n_unit AND o_month = n_month AND o_audited = n_audited AND o_goods = n_goods) THEN
  BEGIN
    has_old = 0;
    n_profit = n_profit - o_profit;
    n_profit_rows = n_profit_rows - o_profit_rows;
    n_sale = n_sale - o_sale;
    n_cost_num = n_cost_num - o_cost_num;
    n_cost_rows = n_cost_rows - o_cost_rows;
  END
  IF (has_old = 1) THEN
    INSERT INTO aProfitMonthSum (ComUnit_ID, Sum_Month, Audited, Material_ID, Profit, Profit_Rows, Sale_Less_Fees, Cost_Num, Cost_Rows)
    VALUES (:o_unit, :o_month, :o_audited, :o_goods, -:o_profit, -:o_profit_rows, -:o_sale, -:o_cost_num, -:o_cost_rows);
  IF (has_new = 1) THEN
    INSERT INTO aProfitMonthSum (ComUnit_ID, Sum_Month, Audited, Material_ID, Profit, Profit_Rows, Sale_Less_Fees, Cost_Num, Cost_Rows)
    VALUES (:n_unit, :n_month, :n_audited, :n_goods, :n_profit, :n_profit_rows, :n_sale, :n_cost_num, :n_cost_rows);
END^
SET TERM ; ^
