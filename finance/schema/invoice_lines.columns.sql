-- The invoice lines of a stock-in or an out document with the goods' names; J1 is the document's
-- row.  Each view fills in:
--   List      the number of the document's row the line invoices
--   Document  the document's number
--   Price     the price column of the document's row, that the invoiced quantity is worth at
a.ComUnit_ID,
{{List}},
a.RowNo,
case J1.InvoiceState when 'A' then N'全部开票' when 'B' then N'部分开票' else N'未开票' end as InvoiceState,
{{Document}},
a.Material_ID,
a.InVoice_Date,
a.InVoice_Num * J1.{{Price}} as Back_Amt,
a.InVoice_Num,
a.Remark,
a.InVoice_Man,
a.Sale_InVoiceNo,
a.Back_AmtDates,
a.InVoice_Type,
m.Material_Name,
m.Material_Pattern
