CREATE TABLE sDebug (
  ComUnit_ID varchar(15) not null,
  Err_Date timestamp,
  Remark varchar(300)
);
