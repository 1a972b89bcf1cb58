CREATE GLOBAL TEMPORARY TABLE rInvoiceNum (
  Co_Seller varchar(10),
  Client_ID varchar(12),
  Client_Name varchar(80),
  Client_Property varchar(100),
  Material_ID varchar(15),
  Material_Name varchar(120),
  Material_Pattern varchar(60),
  PerOut_Num double precision,
  InVoice_Num double precision,
  InVoice_UnNum double precision,
  InVoice_BackNum double precision
) ON COMMIT PRESERVE ROWS;
