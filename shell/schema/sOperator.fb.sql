-- Operators who may log in.  Pwd holds a salted slow hash of the password ("" until the
-- operator sets one at the first login); the super administrator ADMIN always exists.
CREATE TABLE sOperator (
  Operator_ID   VARCHAR(20) NOT NULL,
  Operator_Name VARCHAR(20),
  Pwd           VARCHAR(120) DEFAULT '',
  Group_ID      VARCHAR(5),
  IdentityType  VARCHAR(30),
  CONSTRAINT PK_sOperator PRIMARY KEY (Operator_ID)
);
INSERT INTO sOperator (Operator_ID, Operator_Name, Pwd) VALUES ('ADMIN', '超级管理员', '');
