CREATE VIEW V_gReciFee (
  ComUnit_ID,
  List_No,
  Fee_No,
  RowNo,
  Material_ID,
  Material_Name,
  Bar_No,
  SelfDef_No,
  Fee_Amt,
  Remark,
  RecMedi_No,
  See_Date,
  Client_Name,
  Doctor_Name
) AS
select a.ComUnit_ID,
  a.List_No,
  a.Fee_No,
  a.RowNo,
  a.Material_ID,
  m.Material_Name,
  m.Bar_No,
  m.SelfDef_No,
  a.Fee_Amt,
  a.Remark,
  J1.RecMedi_No,
  J1.See_Date,
  J1.Client_Name,
  J1.Doctor_Name
from gReciFee a
  left join aMaterial m on a.Material_ID = m.Material_ID
  left join gRecHis J1 on a.Fee_No = J1.Fee_No and J1.ComUnit_ID = a.ComUnit_ID
;
