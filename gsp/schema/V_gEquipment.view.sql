CREATE VIEW V_gEquipment (
  ComUnit_ID,
  ComUnit_Name,
  ListNo,
  Equipment_Name,
  Pattern,
  Factory_Name,
  Purchase_Rice,
  Use_Place,
  Purpose,
  Duty_Man,
  Remark,
  Input_Man,
  Produce_Date,
  Purchase_Date,
  Used_Date,
  Input_Date
) AS
select a.ComUnit_ID,
  J1.ComUnit_Name,
  a.ListNo,
  a.Equipment_Name,
  a.Pattern,
  a.Factory_Name,
  a.Purchase_Rice,
  a.Use_Place,
  a.Purpose,
  a.Duty_Man,
  a.Remark,
  a.Input_Man,
  a.Produce_Date,
  a.Purchase_Date,
  a.Used_Date,
  a.Input_Date
from gEquipment a
  left join cComUnit J1 on a.ComUnit_ID = J1.ComUnit_ID
;
