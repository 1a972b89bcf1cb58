-- Operation log: deletions and changes of saved documents, one row per detail line.
CREATE TABLE sLog (
  LogID         INTEGER NOT NULL,
  Opr_Date      TIMESTAMP NOT NULL,
  Operator_Name VARCHAR(12) NOT NULL,
  Opr_Text      VARCHAR(100) NOT NULL,
  CONSTRAINT PK_sLog PRIMARY KEY (LogID)
);
CREATE INDEX sLog_Date ON sLog (Opr_Date);
