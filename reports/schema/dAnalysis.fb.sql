CREATE GLOBAL TEMPORARY TABLE dAnalysis (
  dAna_ID int,
  TypeID varchar(10) not null,
  TypeName varchar(50),
  Type_Num double precision,
  Num_Per double precision,
  Type_Amt double precision,
  Amt_Per double precision,
  Type_Amt2 double precision,
  Amt_Per2 double precision,
  Type_Amt3 double precision,
  Amt_Per3 double precision,
  Type_Amt4 double precision,
  Amt_Per4 double precision,
  CONSTRAINT PK_dAnalysis_1 PRIMARY KEY (TypeID)
) ON COMMIT PRESERVE ROWS;
