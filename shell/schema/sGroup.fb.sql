-- Operator groups: each holds a set of permission codes in sGroupPower.
CREATE TABLE sGroup (
  Group_ID   VARCHAR(5) NOT NULL,
  Group_Name VARCHAR(50),
  CONSTRAINT PK_sGroup PRIMARY KEY (Group_ID)
);
