-- Stock batches: every stock-in row is one batch; stock on hand is summed from them.
CREATE TABLE aAuditor (
  ComUnit_ID      nvarchar(15) NOT NULL,
  List_No         int NOT NULL,
  InWare_No       nvarchar(15) NOT NULL,
  aOrder_ID       int,
  In_Date         datetime,
  Material_ID     nvarchar(15),
  Invoice_No      nvarchar(10),
  In_Num          float DEFAULT 0,
  Out_Num         float DEFAULT 0,
  Back_Num        float DEFAULT 0 NOT NULL,
  Unit_Price      float,
  Tax_Rate        float,
  UnitPrice_Tax   float,
  sPay_EndDays    int,
  ShouldPay_Date  datetime,
  ChangePrice_No  nvarchar(15),
  Out_Date        datetime,
  Supplier_Com    nvarchar(12),
  InRemark        nvarchar(200),
  In_Name         nvarchar(20),
  StorePos_ID     int,
  Should_Amt      float DEFAULT 0,
  Real_Amt        float DEFAULT 0,
  Batch_No        nvarchar(15),
  Valid_Date      nvarchar(20),
  Create_Date     datetime,
  Face_Quali      nvarchar(20),
  Chk_Conclu      nvarchar(20),
  Input_Man       nvarchar(20),
  Input_Date      datetime,
  Input_Time      int,
  AmtMode_ID      int,
  HeadOutBase_No  nvarchar(15),
  iBillType_ID    int,
  iBizType_ID     int,
  Row_Remark      nvarchar(100),
  Chk_Man         nvarchar(20),
  Keep_Man        nvarchar(20),
  Acc_Man         nvarchar(20),
  Buy_Man         nvarchar(20),
  Audit_Man       nvarchar(20),
  Audit_Date      datetime,
  Audit_State     nchar(1),
  InDent_No       nvarchar(15),
  Pact_No         nvarchar(15),
  Receipt_No      nvarchar(15),
  Head_No         nvarchar(15),
  Pre_RetailPrice float DEFAULT 0 NOT NULL,
  Pre_JobPrice    float,
  OldIn_Price     float,
  InvoiceState    nchar(1),
  CONSTRAINT PK_AAUDITOR_1 PRIMARY KEY (ComUnit_ID, List_No, InWare_No)
);
-- List_No is the unit's row number (max + 1, found through this descending index); a second
-- workstation taking the same number fails instead of sharing it.
CREATE UNIQUE INDEX UQ_AAUDITOR_LIST ON aAuditor (ComUnit_ID, List_No DESC);
-- One position per row of a stock-in document.
CREATE UNIQUE INDEX UQ_AAUDITOR_ROW ON aAuditor (ComUnit_ID, InWare_No, aOrder_ID) WHERE aOrder_ID IS NOT NULL;
-- The allocation walks a goods item's batches of one warehouse oldest first.
CREATE INDEX IDX_AAUDITOR_STOCK ON aAuditor (ComUnit_ID, Material_ID, StorePos_ID, In_Date, List_No);
CREATE INDEX IDX_AAUDITOR_GOODS ON aAuditor (Material_ID);

-- Raised by the stock-out procedures; the text names the goods and the reason.
-- (SQL Server raises the refusal with RAISERROR in the batch text.)
