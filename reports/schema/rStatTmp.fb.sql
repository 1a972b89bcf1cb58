CREATE GLOBAL TEMPORARY TABLE rStatTmp (
  ComUnit_ID varchar(15),
  List_No int,
  Item_ID varchar(15),
  Amt_1 double precision,
  Amt_2 double precision,
  Amt_3 double precision,
  Amt_4 double precision,
  Amt_5 double precision,
  Amt_6 double precision,
  Amt_7 double precision,
  Amt_8 double precision,
  Amt_9 double precision
) ON COMMIT PRESERVE ROWS;
CREATE INDEX IDX_RSTATTMP1 ON rStatTmp (Item_ID);
