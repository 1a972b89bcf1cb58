CREATE VIEW V_r_ShouldGet (
  MoneyDay,
  Get_Amt,
  Pay_Amt,
  Remain_Amt,
  BussCount
) AS
select a.Get_ComName,
  a.sShouldGet_Amt,
  a.sGet_Amt,
  a.sShouldGet_Amt - a.sGet_Amt,
  a.sSurplusGet_Amt
from r_ShouldGet a
;
