-- Certificate types of client records.
CREATE TABLE cCertifiType (
  CertifiType_ID int NOT NULL,
  CertifiType_Name varchar(20) NOT NULL,
  CONSTRAINT PK_cCertifiType_1 PRIMARY KEY (CertifiType_ID)
);
-- Seed rows, written when the table is made.
INSERT INTO cCertifiType (CertifiType_ID, CertifiType_Name) VALUES (1, '护照');
INSERT INTO cCertifiType (CertifiType_ID, CertifiType_Name) VALUES (2, '军官证');
INSERT INTO cCertifiType (CertifiType_ID, CertifiType_Name) VALUES (3, '身份证');
