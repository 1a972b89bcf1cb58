-- The permission codes a group holds, one row per code.
CREATE TABLE sGroupPower (
  Group_ID    VARCHAR(5) NOT NULL,
  Function_ID CHAR(2) NOT NULL,
  CONSTRAINT PK_sGroupPower PRIMARY KEY (Group_ID, Function_ID)
);
