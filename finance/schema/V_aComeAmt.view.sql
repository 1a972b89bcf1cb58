CREATE VIEW V_aComeAmt (
  ComUnit_ID,
  ComeNo,
  Client_ID,
  Client_Name,
  Come_Date,
  Come_Amt,
  CheQue_No,
  Invoice_No,
  Input_Man,
  Input_Date,
  Remark,
  C_Seller,
  ClientType_Name,
  Client_Property,
  Come_Type
) AS
select a.ComUnit_ID,
  a.ComeNo,
  a.Client_ID,
  J1.Client_Name,
  a.Come_Date,
  a.Come_Amt,
  a.CheQue_No,
  a.Invoice_No,
  a.Input_Man,
  a.Input_Date,
  a.Remark,
  J1.C_Seller,
  J2.ClientType_Name,
  J1.Client_Property,
  case a.Come_Type when 'A' then '经营收入' when 'B' then '预收款' else '' end
from aComeAmt a
  left join aClient J1 on a.Client_ID = J1.Client_ID and J1.ComUnit_ID = a.ComUnit_ID
  left join cClientType J2 on J1.ClientType_ID = J2.ClientType_ID
;
