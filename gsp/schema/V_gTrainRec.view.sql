CREATE VIEW V_gTrainRec (
  ComUnit_ID,
  ComUnit_Name,
  ListNo,
  Teach_Man,
  Join_Man,
  Train_Content,
  Check_Result,
  Remark,
  Input_Man,
  Begin_Time,
  End_Time,
  Input_Date
) AS
select a.ComUnit_ID,
  J1.ComUnit_Name,
  a.ListNo,
  a.Teach_Man,
  a.Join_Man,
  a.Train_Content,
  a.Check_Result,
  a.Remark,
  a.Input_Man,
  a.Begin_Time,
  a.End_Time,
  a.Input_Date
from gTrainRec a
  left join cComUnit J1 on a.ComUnit_ID = J1.ComUnit_ID
;
