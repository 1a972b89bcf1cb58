-- The last counter handed out per company unit, number kind and number head (prefix, date
-- part and separator).  Saves take their numbers through it in short autonomous
-- transactions, so two stations never get the same number, even while the first one's
-- document is not committed yet.
CREATE TABLE sNoCounter (
  ComUnit_ID   VARCHAR(15) NOT NULL,
  Kind         VARCHAR(20) NOT NULL,
  Head         VARCHAR(40) NOT NULL,
  Last_Counter BIGINT NOT NULL,
  CONSTRAINT PK_sNoCounter PRIMARY KEY (ComUnit_ID, Kind, Head)
);
CREATE EXCEPTION E_NUMBER_FULL '单据号已用完';
CREATE EXCEPTION E_NUMBER_BAD '单据号的序号不是数字';
