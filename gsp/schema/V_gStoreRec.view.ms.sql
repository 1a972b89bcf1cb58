CREATE VIEW dbo.V_gStoreRec AS
select a.ComUnit_ID,
  a.ListNo,
  a.Mark_Date,
  a.StorePos_ID,
  a.Need_Temprt,
  a.Need_Humid,
  a.MRec_Time,
  a.M_Temprt,
  a.M_Humid,
  a.MDo_Measure,
  a.MDoed_Temprt,
  a.MDoed_Humid,
  a.ARec_Time,
  a.A_Temprt,
  a.A_Humid,
  a.ADo_Measure,
  a.ADoed_Temprt,
  a.ADoed_Humid,
  a.Remark,
  a.Input_Man,
  a.Input_Date,
  J1.StorePos_Name,
  J2.ComUnit_Name
from gStoreRec a
  left join aStorePos J1 on a.StorePos_ID = J1.StorePos_ID and J1.ComUnit_ID = a.ComUnit_ID
  left join cComUnit J2 on a.ComUnit_ID = J2.ComUnit_ID

