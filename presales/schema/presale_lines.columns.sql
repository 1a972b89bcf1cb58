-- The lines of a reservation, a price quote and a contract with the goods' and the client's
-- names.  Doc is the word the document's columns start with (Hold_No, Price_Num, Pact_No); each
-- document fills in its own columns where they stand among the shared ones:
--   Title, Place  a contract's name and place
--   Duty          who is answerable for the line
--   Delivered     how much of a contract is delivered
--   Terms         the document's date, and a contract's terms before it
--   Valid         how long a contract holds
--   Codes         a contract's bar and own codes (the others show them last)
--   Stock         a reservation's taken quantity, days and warehouse
--   State         the document's state (a contract's stands among its terms)
a.ComUnit_ID,
a.List_No,
a.{{Doc}}_No,
a.oBizType_ID,
J8.oBizType_Name,
{{Title}},
a.ClientType_ID,
a.Client_ID2,
{{Place}},
a.Retail_Price - a.UnitPrice as FitPrice,
a.RowNo,
a.Material_ID,
a.{{Doc}}_Num,
a.Retail_Price,
a.{{Doc}}_Num * a.UnitPrice as CurOut_Amt,
a.Out_Agio,
a.UnitPrice,
a.Row_Remark,
{{Duty}},
a.Sum_Amt,
{{Delivered}},
a.Input_Man,
a.Remark,
{{Terms}},
a.Input_Date,
{{Valid}},
m.Material_Pattern,
{{Codes}},
m.Material_Name,
m.Create_Addr,
a.{{Doc}}_Num * a.Retail_Price as Sell_Amt,
{{Stock}},
n.MaterialBigType_Name,
n.MaterialTinyType_Name,
m.Retail_Price as RefPrice,
m.Lowest_Amt,
{{State}},
n.MidType_Name,
J6.ClientType_Name,
J4.MaterialUnit_Name,
J7.Client_Name,
J5.Color_Name,
J7.C_Seller
