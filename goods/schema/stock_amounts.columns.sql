-- The amounts of a stock page that sums batches (a: the sums of batch_sums, b: the goods).  A
-- row with nothing left has no amounts left.
a.Remain_Num,
a.Out_Num,
case when a.Remain_Num = 0 then 0 else a.Remain_Amt end as Remain_Amt,
a.In_Amt,
a.InTax_Amt,
b.Retail_Price,
case when a.Remain_Num = 0 then 0 else b.Retail_Price * a.Remain_Num end as PreSell_Amt,
case when a.Remain_Num = 0 then 0 else b.Retail_Price * a.Priced_Num - a.Remain_Amt end as PreProfit_Amt,
b.Job_Price,
case when a.Remain_Num = 0 then 0 else b.Job_Price * a.Remain_Num end as PreJob_Amt,
case when a.Remain_Num = 0 then 0 else b.Job_Price * a.Priced_Num - a.Remain_Amt end as JobProfit_Amt
