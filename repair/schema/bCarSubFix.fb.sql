CREATE TABLE bCarSubFix (
  ComUnit_ID varchar(15) not null,
  Fix_ID int not null,
  RowNo int not null,
  Material_ID varchar(15),
  Work_Item varchar(100),
  Fix_Man varchar(20),
  Remark varchar(100),
  IsConSign char(1),
  Work_Fee double precision,
  KeepFix_Period varchar(60),
  CONSTRAINT PK_bCarSubFix_1 PRIMARY KEY (ComUnit_ID, Fix_ID, RowNo)
);
