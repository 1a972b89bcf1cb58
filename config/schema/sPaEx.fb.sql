-- System parameters: one key/value row each, and the single row of sPara.
-- Values are short texts; the width leaves room for the hash of the cash-drawer password.
CREATE TABLE sPaEx (
  Para_ID   VARCHAR(20) NOT NULL,
  Para_Name VARCHAR(100)
);
CREATE UNIQUE INDEX sPaEx_ID ON sPaEx (Para_ID);

CREATE TABLE sPara (
  PF1 VARCHAR(20), PF2 VARCHAR(20), PF3 VARCHAR(20), PF4 VARCHAR(20), PF5 VARCHAR(20),
  PF6 VARCHAR(20), PF7 VARCHAR(20), PF8 VARCHAR(20), PF9 VARCHAR(20), PF10 VARCHAR(20)
);
INSERT INTO sPara (PF1, PF2, PF3, PF4, PF5, PF6, PF7, PF8, PF9, PF10)
  VALUES ('', 'N', '', 'N', '', 'N', 'N', 'N', 'N', 'N');
