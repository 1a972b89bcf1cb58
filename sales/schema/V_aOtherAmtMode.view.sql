CREATE VIEW V_aOtherAmtMode (
  ComUnit_ID,
  OutBase_No,
  RowNo,
  AmtMode_ID,
  AmtMode_Name,
  Real_Amt,
  Remark
) AS
select a.ComUnit_ID,
  a.OutBase_No,
  a.RowNo,
  a.AmtMode_ID,
  J1.AmtMode_Name,
  a.Real_Amt,
  a.Remark
from aOtherAmtMode a
  left join cAmtMode J1 on a.AmtMode_ID = J1.AmtMode_ID
;
