-- The sales-out rows with what the receivables query shows of them: the client's type and the
-- amounts, without the goods and code names the full sales-out view joins for every row.
CREATE VIEW V_aOutDebt (
  ComUnit_ID,
  OutBase_No,
  RowNo,
  PerOut_Date,
  ClientType_Name,
  Client_Property,
  Client_ID2,
  Client_Name,
  Co_Seller,
  Input_Man,
  OShould_Amt,
  OReal_Amt,
  Owe_Amt
) AS
select a.ComUnit_ID,
  a.OutBase_No,
  a.RowNo,
  a.PerOut_Date,
  J7.ClientType_Name,
  a.Client_Property,
  a.Client_ID2,
  a.Client_Name,
  a.Co_Seller,
  a.Input_Man,
  a.OShould_Amt,
  a.OReal_Amt,
  case when a.RowNo = 1 then coalesce(a.OShould_Amt, 0) - coalesce(a.OReal_Amt, 0) else 0 end
from aOutMemo a
  left join cClientType J7 on a.ClientType_ID = J7.ClientType_ID
;
