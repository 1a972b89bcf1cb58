CREATE TABLE aMateSel (
  SelType_ID char(2),
  RowNo int,
  Material_ID varchar(15)
);
