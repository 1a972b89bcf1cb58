-- The quantities and amounts of stock batches summed.  Priced_Num is the remaining quantity of
-- the batches that have a price.
sum(In_Num) as In_Num,
sum(In_Num - Out_Num) as Remain_Num,
sum(Out_Num) as Out_Num,
sum((In_Num - Out_Num) * Unit_Price) as Remain_Amt,
sum(case when Unit_Price is null then null else In_Num - Out_Num end) as Priced_Num,
sum(Unit_Price * In_Num) as In_Amt,
sum(UnitPrice_Tax * In_Num) as InTax_Amt
