-- Stock batches: every stock-in row is one batch; stock on hand is summed from them.
CREATE TABLE aAuditor (
  ComUnit_ID      VARCHAR(15) NOT NULL,
  List_No         INTEGER NOT NULL,
  InWare_No       VARCHAR(15) NOT NULL,
  aOrder_ID       INTEGER,
  In_Date         TIMESTAMP,
  Material_ID     VARCHAR(15),
  Invoice_No      VARCHAR(10),
  In_Num          DOUBLE PRECISION DEFAULT 0,
  Out_Num         DOUBLE PRECISION DEFAULT 0,
  Back_Num        DOUBLE PRECISION DEFAULT 0 NOT NULL,
  Unit_Price      DOUBLE PRECISION,
  Tax_Rate        DOUBLE PRECISION,
  UnitPrice_Tax   DOUBLE PRECISION,
  sPay_EndDays    INTEGER,
  ShouldPay_Date  TIMESTAMP,
  ChangePrice_No  VARCHAR(15),
  Out_Date        TIMESTAMP,
  Supplier_Com    VARCHAR(12),
  InRemark        VARCHAR(200),
  In_Name         VARCHAR(20),
  StorePos_ID     INTEGER,
  Should_Amt      DOUBLE PRECISION DEFAULT 0,
  Real_Amt        DOUBLE PRECISION DEFAULT 0,
  Batch_No        VARCHAR(15),
  Valid_Date      VARCHAR(20),
  Create_Date     TIMESTAMP,
  Face_Quali      VARCHAR(20),
  Chk_Conclu      VARCHAR(20),
  Input_Man       VARCHAR(20),
  Input_Date      TIMESTAMP,
  Input_Time      INTEGER,
  AmtMode_ID      INTEGER,
  HeadOutBase_No  VARCHAR(15),
  iBillType_ID    INTEGER,
  iBizType_ID     INTEGER,
  Row_Remark      VARCHAR(100),
  Chk_Man         VARCHAR(20),
  Keep_Man        VARCHAR(20),
  Acc_Man         VARCHAR(20),
  Buy_Man         VARCHAR(20),
  Audit_Man       VARCHAR(20),
  Audit_Date      TIMESTAMP,
  Audit_State     CHAR(1),
  InDent_No       VARCHAR(15),
  Pact_No         VARCHAR(15),
  Receipt_No      VARCHAR(15),
  Head_No         VARCHAR(15),
  Pre_RetailPrice DOUBLE PRECISION DEFAULT 0 NOT NULL,
  Pre_JobPrice    DOUBLE PRECISION,
  OldIn_Price     DOUBLE PRECISION,
  InvoiceState    CHAR(1),
  CONSTRAINT PK_AAUDITOR_1 PRIMARY KEY (ComUnit_ID, List_No, InWare_No)
);
-- List_No is the unit's row number (max + 1, found through this descending index); a second
-- workstation taking the same number fails instead of sharing it.
CREATE UNIQUE DESCENDING INDEX UQ_AAUDITOR_LIST ON aAuditor (ComUnit_ID, List_No);
-- One position per row of a stock-in document.
CREATE UNIQUE INDEX UQ_AAUDITOR_ROW ON aAuditor (ComUnit_ID, InWare_No, aOrder_ID);
-- The allocation walks a goods item's batches of one warehouse oldest first.
CREATE INDEX IDX_AAUDITOR_STOCK ON aAuditor (ComUnit_ID, Material_ID, StorePos_ID, In_Date, List_No);
CREATE INDEX IDX_AAUDITOR_GOODS ON aAuditor (Material_ID);

-- Raised by the stock-out procedures; the text names the goods and the reason.
CREATE EXCEPTION E_STOCK_OUT 'stock-out refused';
