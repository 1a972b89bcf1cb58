SET TERM ^ ;
-- The month sums of the batches follow every insert, change and delete of a batch, in the same
-- transaction, as a row of differences: rows are only ever added there, so two tills taking
-- stock from batches of one month never wait for each other on a sum.  A change that keeps
-- the batch's unit, month, audit and goods kind adds one row, any other change two.
-- The old and new values go through variables: a grouped select of the two rows made each
-- save's rows cost four times as much here.
CREATE OR ALTER TRIGGER TR_AAUDITOR_MONTHSUM FOR aAuditor ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 1
AS
  DECLARE has_old SMALLINT = 0;
  DECLARE o_unit VARCHAR(15);
  DECLARE o_month INTEGER;
  DECLARE o_audited SMALLINT;
  DECLARE o_service SMALLINT;
  DECLARE o_in_num DOUBLE PRECISION = 0;
  DECLARE o_in_num_rows INTEGER = 0;
  DECLARE o_in_amt DOUBLE PRECISION = 0;
  DECLARE o_in_amt_rows INTEGER = 0;
  DECLARE o_stock_num DOUBLE PRECISION = 0;
  DECLARE o_stock_num_rows INTEGER = 0;
  DECLARE o_stock_amt DOUBLE PRECISION = 0;
  DECLARE o_stock_amt_rows INTEGER = 0;
  DECLARE has_new SMALLINT = 0;
  DECLARE n_unit VARCHAR(15);
  DECLARE n_month INTEGER;
  DECLARE n_audited SMALLINT;
  DECLARE n_service SMALLINT;
  DECLARE n_in_num DOUBLE PRECISION = 0;
  DECLARE n_in_num_rows INTEGER = 0;
  DECLARE n_in_amt DOUBLE PRECISION = 0;
  DECLARE n_in_amt_rows INTEGER = 0;
  DECLARE n_stock_num DOUBLE PRECISION = 0;
  DECLARE n_stock_num_rows INTEGER = 0;
  DECLARE n_stock_amt DOUBLE PRECISION = 0;
  DECLARE n_stock_amt_rows INTEGER = 0;
BEGIN
  IF (UPDATING) THEN
    IF (NEW.ComUnit_ID IS NOT DISTINCT FROM OLD.ComUnit_ID AND NEW.In_Date IS NOT DISTINCT FROM OLD.In_Date
        AND NEW.Material_ID IS NOT DISTINCT FROM OLD.Material_ID AND NEW.Audit_State IS NOT DISTINCT FROM OLD.Audit_State
        AND NEW.In_Num IS NOT DISTINCT FROM OLD.In_Num AND NEW.Out_Num IS NOT DISTINCT FROM OLD.Out_Num
        AND NEW.Unit_Price IS NOT DISTINCT FROM OLD.Unit_Price) THEN
      EXIT;
  -- A batch without a stock-in date belongs to no month.
  IF (NOT INSERTING AND OLD.In_Date IS NOT NULL) THEN
  BEGIN
    has_old = 1;
    o_unit = OLD.ComUnit_ID;
    o_month = EXTRACT(YEAR FROM OLD.In_Date) * 100 + EXTRACT(MONTH FROM OLD.In_Date);
    o_audited = IIF(OLD.Audit_State = 'V', 1, 0);
    o_service = IIF(OLD.Material_ID NOT LIKE 'FW%', 0, 1);
    o_in_num = COALESCE(OLD.In_Num, 0);
    o_in_num_rows = IIF(OLD.In_Num IS NULL, 0, 1);
    o_in_amt = COALESCE(OLD.In_Num * OLD.Unit_Price, 0);
    o_in_amt_rows = IIF(OLD.In_Num * OLD.Unit_Price IS NULL, 0, 1);
    o_stock_num = COALESCE(OLD.In_Num - OLD.Out_Num, 0);
    o_stock_num_rows = IIF(OLD.In_Num - OLD.Out_Num IS NULL, 0, 1);
    o_stock_amt = COALESCE(OLD.Unit_Price * (OLD.In_Num - OLD.Out_Num), 0);
    o_stock_amt_rows = IIF(OLD.Unit_Price * (OLD.In_Num - OLD.Out_Num) IS NULL, 0, 1);
  END
  IF (NOT DELETING AND NEW.In_Date IS NOT NULL) THEN
  BEGIN
    has_new = 1;
    n_unit = NEW.ComUnit_ID;
    n_month = EXTRACT(YEAR FROM NEW.In_Date) * 100 + EXTRACT(MONTH FROM NEW.In_Date);
    n_audited = IIF(NEW.Audit_State = 'V', 1, 0);
    n_service = IIF(NEW.Material_ID NOT LIKE 'FW%', 0, 1);
    n_in_num = COALESCE(NEW.In_Num, 0);
    n_in_num_rows = IIF(NEW.In_Num IS NULL, 0, 1);
    n_in_amt = COALESCE(NEW.In_Num * NEW.Unit_Price, 0);
    n_in_amt_rows = IIF(NEW.In_Num * NEW.Unit_Price IS NULL, 0, 1);
    n_stock_num = COALESCE(NEW.In_Num - NEW.Out_Num, 0);
    n_stock_num_rows = IIF(NEW.In_Num - NEW.Out_Num IS NULL, 0, 1);
    n_stock_amt = COALESCE(NEW.Unit_Price * (NEW.In_Num - NEW.Out_Num), 0);
    n_stock_amt_rows = IIF(NEW.Unit_Price * (NEW.In_Num - NEW.Out_Num) IS NULL, 0, 1);
  END
  IF (has_old = 1 AND has_new = 1 AND o_unit = n_unit AND o_month = n_month AND o_audited = n_audited
      AND o_service = n_service) THEN
  BEGIN
    has_old = 0;
    n_in_num = n_in_num - o_in_num;
    n_in_num_rows = n_in_num_rows - o_in_num_rows;
    n_in_amt = n_in_amt - o_in_amt;
    n_in_amt_rows = n_in_amt_rows - o_in_amt_rows;
    n_stock_num = n_stock_num - o_stock_num;
    n_stock_num_rows = n_stock_num_rows - o_stock_num_rows;
    n_stock_amt = n_stock_amt - o_stock_amt;
    n_stock_amt_rows = n_stock_amt_rows - o_stock_amt_rows;
  END
  IF (has_old = 1) THEN
    INSERT INTO aInMonthSum (ComUnit_ID, Sum_Month, Audited, Is_Service, In_Num, In_Num_Rows, In_Amt, In_Amt_Rows,
                             Stock_Num, Stock_Num_Rows, Stock_Amt, Stock_Amt_Rows)
    VALUES (:o_unit, :o_month, :o_audited, :o_service, -:o_in_num, -:o_in_num_rows, -:o_in_amt, -:o_in_amt_rows,
            -:o_stock_num, -:o_stock_num_rows, -:o_stock_amt, -:o_stock_amt_rows);
  IF (has_new = 1) THEN
    INSERT INTO aInMonthSum (ComUnit_ID, Sum_Month, Audited, Is_Service, In_Num, In_Num_Rows, In_Amt, In_Amt_Rows,
                             Stock_Num, Stock_Num_Rows, Stock_Amt, Stock_Amt_Rows)
    VALUES (:n_unit, :n_month, :n_audited, :n_service, :n_in_num, :n_in_num_rows, :n_in_amt, :n_in_amt_rows,
            :n_stock_num, :n_stock_num_rows, :n_stock_amt, :n_stock_amt_rows);
END^
SET TERM ; ^
