-- Medicine kinds; goods keep the name.
CREATE TABLE cMediKind (
  MediKind_ID int NOT NULL,
  MediKind_Name varchar(20),
  CONSTRAINT PK_cMediKind_1 PRIMARY KEY (MediKind_ID)
);
-- Seed rows, written when the table is made.
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (1, '感冒药');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (2, '补钙');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (3, '补气血');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (4, '补肾类');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (5, '肠胃');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (6, '肝胆类');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (7, '安神类');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (8, '含片');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (9, '减肥');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (10, '解热止痛');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (11, '镇痛');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (12, '儿童补钙');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (13, '儿童感冒');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (14, '儿童抗生素');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (15, '儿童止咳化痰');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (16, '儿童消食');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (17, '抗过敏');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (18, '抗病毒');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (19, '抗生素');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (20, '驱虫药');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (21, '糖尿病');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (22, '心血管');
INSERT INTO cMediKind (MediKind_ID, MediKind_Name) VALUES (23, '性用品');
