-- Company units with the name of their level (the client type of the same code).
CREATE VIEW dbo.V_cComUnit AS
select a.ComUnit_ID,
  a.ComUnit_Name,
  a.ComUnit_Level,
  a.Report_Head,
  a.Com_Short,
  a.LeaguerCard_Pre,
  a.linkMan_Name,
  a.Tel,
  a.Mobile,
  a.Web_Addr,
  a.Post_Addr,
  a.PostNo,
  a.E_Mail,
  a.Fax,
  a.Remark,
  case when a.Input_Date = '' or a.Input_Date = '1900-01-01' then null else a.Input_Date end as Input_Date,
  a.Input_Man,
  a.Com_Abbr,
  a.Client_Bank,
  a.Bank_AccNo,
  a.License_No,
  J1.ClientType_Name
from cComUnit a
  left join cClientType J1 on a.ComUnit_Level = J1.ClientType_ID

