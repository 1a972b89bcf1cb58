CREATE VIEW dbo.V_aClientVisit AS
select a.ComUnit_ID,
  a.List_No,
  a.Client_ID,
  a.Visit_Mode,
  a.DriveCard_Date,
  a.YearChk_Date,
  a.RoadFee_Date,
  a.SecondFix_Date,
  a.Insure_Date,
  a.Maintain_Date,
  a.Client_Satis,
  a.Visit_Man,
  a.Matter_Advice,
  a.ReVisit_Date,
  a.Is_ReVisit,
  a.Visit_Date,
  a.Input_Man,
  a.Input_Date,
  a.Remark,
  J1.Client_Name,
  J1.Tel,
  J1.Car_No,
  J1.BirthDay
from aClientVisit a
  left join aClient J1 on a.Client_ID = J1.Client_ID and J1.ComUnit_ID = a.ComUnit_ID

