CREATE GLOBAL TEMPORARY TABLE r_SupplierPay (
  Supplier_Com varchar(60) not null,
  sShouldPay_Amt double precision,
  sPay_Amt double precision,
  sSurplus_Amt double precision,
  SupplierCom_ID varchar(12)
) ON COMMIT PRESERVE ROWS;
