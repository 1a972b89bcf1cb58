-- The medicines of a prescription with the goods' names and the prescription's head (J2).  Each
-- view fills in:
--   Recipe   the prescription's number
--   Amounts  the quantity and amount columns shown after the dose
--   DocSaid  the doctor's words
a.ComUnit_ID,
a.List_No,
{{Recipe}},
a.RowNo,
a.Material_ID,
m.Material_Name,
m.Bar_No,
m.SelfDef_No,
J1.MaterialUnit_Name,
m.Material_Pattern,
m.Create_Addr,
a.Do_Num,
{{Amounts}},
a.Usage,
a.Remark,
J2.RecMedi_No,
J2.See_Date,
J2.Client_Name,
{{DocSaid}},
J2.Doctor_Name
