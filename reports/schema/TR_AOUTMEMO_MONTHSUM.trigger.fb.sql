SET TERM ^ ;
-- The month sums of the sales rows follow every insert, change and delete of a row, in the same
-- transaction, as a row of differences (rows are only ever added there: two tills saving at
-- once never wait for each other on a sum).  A change that keeps the row's unit, month, audit
-- and goods kind adds one row, any other change two.
-- The old and new values go through variables: a grouped select of the two rows made each
-- save's rows cost four times as much here.
CREATE OR ALTER TRIGGER TR_AOUTMEMO_MONTHSUM FOR aOutMemo ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 1
AS
  DECLARE has_old SMALLINT = 0;
  DECLARE o_unit VARCHAR(15);
  DECLARE o_month INTEGER;
  DECLARE o_audited SMALLINT;
  DECLARE o_service SMALLINT;
  DECLARE o_out_num DOUBLE PRECISION = 0;
  DECLARE o_out_num_rows INTEGER = 0;
  DECLARE o_sale_amt DOUBLE PRECISION = 0;
  DECLARE o_sale_amt_rows INTEGER = 0;
  DECLARE has_new SMALLINT = 0;
  DECLARE n_unit VARCHAR(15);
  DECLARE n_month INTEGER;
  DECLARE n_audited SMALLINT;
  DECLARE n_service SMALLINT;
  DECLARE n_out_num DOUBLE PRECISION = 0;
  DECLARE n_out_num_rows INTEGER = 0;
  DECLARE n_sale_amt DOUBLE PRECISION = 0;
  DECLARE n_sale_amt_rows INTEGER = 0;
BEGIN
  IF (UPDATING) THEN
    IF (NEW.ComUnit_ID IS NOT DISTINCT FROM OLD.ComUnit_ID AND NEW.PerOut_Date IS NOT DISTINCT FROM OLD.PerOut_Date
        AND NEW.Material_ID IS NOT DISTINCT FROM OLD.Material_ID AND NEW.Audit_State IS NOT DISTINCT FROM OLD.Audit_State
        AND NEW.PerOut_Num IS NOT DISTINCT FROM OLD.PerOut_Num AND NEW.Out_UnitPrice IS NOT DISTINCT FROM OLD.Out_UnitPrice) THEN
      EXIT;
  -- A row without a date belongs to no month.
  IF (NOT INSERTING AND OLD.PerOut_Date IS NOT NULL) THEN
  BEGIN
    has_old = 1;
    o_unit = OLD.ComUnit_ID;
    o_month = EXTRACT(YEAR FROM OLD.PerOut_Date) * 100 + EXTRACT(MONTH FROM OLD.PerOut_Date);
    o_audited = IIF(OLD.Audit_State = 'V', 1, 0);
    o_service = IIF(OLD.Material_ID NOT LIKE 'FW%', 0, 1);
    o_out_num = COALESCE(OLD.PerOut_Num, 0);
    o_out_num_rows = IIF(OLD.PerOut_Num IS NULL, 0, 1);
    o_sale_amt = COALESCE(OLD.PerOut_Num * OLD.Out_UnitPrice, 0);
    o_sale_amt_rows = IIF(OLD.PerOut_Num * OLD.Out_UnitPrice IS NULL, 0, 1);
  END
  IF (NOT DELETING AND NEW.PerOut_Date IS NOT NULL) THEN
  BEGIN
    has_new = 1;
    n_unit = NEW.ComUnit_ID;
    n_month = EXTRACT(YEAR FROM NEW.PerOut_Date) * 100 + EXTRACT(MONTH FROM NEW.PerOut_Date);
    n_audited = IIF(NEW.Audit_State = 'V', 1, 0);
    n_service = IIF(NEW.Material_ID NOT LIKE 'FW%', 0, 1);
    n_out_num = COALESCE(NEW.PerOut_Num, 0);
    n_out_num_rows = IIF(NEW.PerOut_Num IS NULL, 0, 1);
    n_sale_amt = COALESCE(NEW.PerOut_Num * NEW.Out_UnitPrice, 0);
    n_sale_amt_rows = IIF(NEW.PerOut_Num * NEW.Out_UnitPrice IS NULL, 0, 1);
  END
  IF (has_old = 1 AND has_new = 1 AND o_unit = n_unit AND o_month = n_month AND o_audited = n_audited
      AND o_service = n_service) THEN
  BEGIN
    has_old = 0;
    n_out_num = n_out_num - o_out_num;
    n_out_num_rows = n_out_num_rows - o_out_num_rows;
    n_sale_amt = n_sale_amt - o_sale_amt;
    n_sale_amt_rows = n_sale_amt_rows - o_sale_amt_rows;
  END
  IF (has_old = 1) THEN
    INSERT INTO aOutMonthSum (ComUnit_ID, Sum_Month, Audited, Is_Service, Out_Num, Out_Num_Rows, Sale_Amt, Sale_Amt_Rows)
    VALUES (:o_unit, :o_month, :o_audited, :o_service, -:o_out_num, -:o_out_num_rows, -:o_sale_amt, -:o_sale_amt_rows);
  IF (has_new = 1) THEN
    INSERT INTO aOutMonthSum (ComUnit_ID, Sum_Month, Audited, Is_Service, Out_Num, Out_Num_Rows, Sale_Amt, Sale_Amt_Rows)
    VALUES (:n_unit, :n_month, :n_audited, :n_service, :n_out_num, :n_out_num_rows, :n_sale_amt, :n_sale_amt_rows);
END^
SET TERM ; ^
