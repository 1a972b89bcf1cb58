-- Operation log of a remote warehouse, received with its data exchange files.
CREATE TABLE skLog (
  LogID         INTEGER NOT NULL,
  Opr_Date      TIMESTAMP NOT NULL,
  Operator_Name VARCHAR(12) NOT NULL,
  Opr_Text      VARCHAR(100) NOT NULL,
  CONSTRAINT PK_skLog_1 PRIMARY KEY (LogID)
);
