-- Client types; also the prefix of Client_ID. "00", "02" and "04" stand for the company units
-- themselves (own, subordinate, superior or peer unit); "00" to "04" are system types.
CREATE TABLE cClientType (
  ClientType_ID varchar(5) NOT NULL,
  ClientType_Name varchar(60),
  ClientType_CAbbr varchar(4),
  ClientType_IsDE char(1),
  CONSTRAINT PK_cClientType_1 PRIMARY KEY (ClientType_ID)
);
-- System rows: every upgrade adds the missing ones.
INSERT INTO cClientType (ClientType_ID, ClientType_Name) SELECT '00', '本单位' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM cClientType WHERE ClientType_ID = '00');
INSERT INTO cClientType (ClientType_ID, ClientType_Name) SELECT '01', '普通客户' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM cClientType WHERE ClientType_ID = '01');
INSERT INTO cClientType (ClientType_ID, ClientType_Name) SELECT '02', '下级单位' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM cClientType WHERE ClientType_ID = '02');
INSERT INTO cClientType (ClientType_ID, ClientType_Name) SELECT '03', '供应商' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM cClientType WHERE ClientType_ID = '03');
INSERT INTO cClientType (ClientType_ID, ClientType_Name) SELECT '04', '上级或平级单位' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM cClientType WHERE ClientType_ID = '04');
