-- Stock batches with names, and stock per warehouse, batch number, supplier and stock-in row.
-- Empty dates show as null.

CREATE VIEW V_aAuditor (List_No, In_Date, Invoice_No, aOrder_ID, InWare_No, HeadOutBase_No, Material_ID, Material_Name, Material_BigType, Material_Unit, Reg_Mark, Row_Remark, Head_No, In_Num, Remain_Num, Batch_No, Face_Quali, Chk_Conclu, Valid_Date, Create_Date, InDent_No, Input_Date, Input_Time, Remain_Amt, S_Seller, Gen_Name, Gen_Abbr, Unit_Price, Tax_Rate, In_Amt, First_Price, Retail_Price, Job_Price, IsAgentSale, Audit_Man, Audit_State, Audit_Date, SelfDef_No, UnitPrice_Tax, InTax_Amt, Owe_Amt, sPay_EndDays, ShouldPay_Date, Out_Num, Supplier_Com, Out_Date, ChangePrice_No, InRemark, ComUnit_ID, Input_Man, In_Name, StorePos_ID, Chk_Man, Keep_Man, Acc_Man, Buy_Man, MaterialBigType_Name, MaterialTinyType_Name, Create_Addr, Bar_No, M_Abbr, Authorize_No, Pack_Num, MidPack_Num, iBillType_ID, iBillType_Name, iBizType_ID, iBizType_Name, MidType_Name, MaterialUnit_Name, Material_Pattern, SupplierCom_Name, StorePos_Name, Lowest_Num, Color_Name, Should_Amt, Real_Amt, AmtMode_ID, Receipt_No, AmtMode_Name, ReagentType_Name, Pre_RetailPrice, Pre_JobPrice, Factory_Code, Cost_Price, Back_Num, OldIn_Price, InvoiceState) AS
select a.List_No,
       a.In_Date,
       a.Invoice_No,
       a.aOrder_ID,
       a.InWare_No,
       a.HeadOutBase_No,
       a.Material_ID,
       b.Material_Name,
       b.Material_BigType,
       b.Material_Unit,
       b.Reg_Mark,
       a.Row_Remark,
       a.Head_No,
       a.In_Num,
       a.In_Num - a.Out_Num,
       a.Batch_No,
       a.Face_Quali,
       a.Chk_Conclu,
       case when a.Valid_Date = '' then null else a.Valid_Date end,
       {{empty_date a.Create_Date}},
       a.InDent_No,
       a.Input_Date,
       a.Input_Time,
       a.Unit_Price * (a.In_Num - a.Out_Num),
       s.S_Seller,
       b.Gen_Name,
       b.Gen_Abbr,
       a.Unit_Price,
       a.Tax_Rate,
       a.Unit_Price * a.In_Num,
       b.First_Price,
       b.Retail_Price,
       b.Job_Price,
       case when b.IsAgentSale = N'是' then N'是' else N'否' end,
       a.Audit_Man,
       case when a.Audit_State = 'V' then N'通过' when a.Audit_State = 'U' then N'不通过' when a.Audit_State = 'D' then N'不需审' else N'未审核' end,
       {{empty_date a.Audit_Date}},
       b.SelfDef_No,
       a.UnitPrice_Tax,
       a.UnitPrice_Tax * a.In_Num,
       a.Should_Amt - a.Real_Amt,
       a.sPay_EndDays,
       a.ShouldPay_Date,
       a.Out_Num,
       a.Supplier_Com,
       {{empty_date a.Out_Date}},
       a.ChangePrice_No,
       a.InRemark,
       a.ComUnit_ID,
       a.Input_Man,
       a.In_Name,
       a.StorePos_ID,
       a.Chk_Man,
       a.Keep_Man,
       a.Acc_Man,
       a.Buy_Man,
       c.MaterialBigType_Name,
       d.MaterialTinyType_Name,
       b.Create_Addr,
       b.Bar_No,
       b.M_Abbr,
       b.Authorize_No,
       b.Pack_Num,
       b.MidPack_Num,
       a.iBillType_ID,
       bt.iBillType_Name,
       a.iBizType_ID,
       bz.iBizType_Name,
       i.MidType_Name,
       e.MaterialUnit_Name,
       b.Material_Pattern,
       s.SupplierCom_Name,
       p.StorePos_Name,
       b.Lowest_Num,
       g.Color_Name,
       a.Should_Amt,
       a.Real_Amt,
       a.AmtMode_ID,
       a.Receipt_No,
       am.AmtMode_Name,
       h.ReagentType_Name,
       a.Pre_RetailPrice,
       a.Pre_JobPrice,
       b.Factory_Code,
       b.Cost_Price,
       a.Back_Num,
       a.OldIn_Price,
       case when a.InvoiceState = 'A' then N'全部开票' when a.InvoiceState = 'B' then N'部分开票' else N'未开票' end
from aAuditor a
left join aMaterial b on a.Material_ID = b.Material_ID
left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID
left join cMaterialTinyType d on b.Material_BigType = d.MaterialBigType_ID and b.MidType_ID = d.MidType_ID
     and b.Material_TinyType = d.MaterialTinyType_ID
left join cMidType i on b.Material_BigType = i.MaterialBigType_ID and b.MidType_ID = i.MidType_ID
left join cMaterialUnit e on b.Material_Unit = e.MaterialUnit_ID
left join cColor g on b.Color_ID = g.Color_ID
left join cReagentType h on b.ReagentType_ID = h.ReagentType_ID
left join cSupplierCom s on a.ComUnit_ID = s.ComUnit_ID and a.Supplier_Com = s.SupplierCom_ID
left join aStorePos p on a.ComUnit_ID = p.ComUnit_ID and a.StorePos_ID = p.StorePos_ID
left join cAmtMode am on a.AmtMode_ID = am.AmtMode_ID
left join ciBillType bt on a.iBillType_ID = bt.iBillType_ID
left join ciBizType bz on a.iBizType_ID = bz.iBizType_ID;

-- The stock pages: the batches are summed per warehouse, goods and audit state (and batch number
-- or supplier) before they meet the goods, and the names are looked up only for the rows read:
-- a page shows its first rows after one pass over the batches, and a total over the page never
-- looks a name up. Priced_Num is the remaining quantity of the batches that have a price, so
-- that a profit leaves out an unpriced batch as a sum over the batches would. The supplier page
-- groups by the supplier's name: its batches are summed per supplier code first, so that a name
-- is looked up once per code and not once per batch.
CREATE VIEW V_HaveNum AS
select a.ComUnit_ID,
       {{columns stock_goods BillType = ; Batch = }},
       {{columns stock_amounts}}
from (select ComUnit_ID, StorePos_ID, Material_ID, {{state_column Audit_State}} as Audit_State, {{columns batch_sums}}
      from aAuditor
      group by ComUnit_ID, StorePos_ID, Material_ID{{state_group Audit_State}}) a
left join aMaterial b on a.Material_ID = b.Material_ID;

CREATE VIEW V_HaveNumMemo AS
select a.ComUnit_ID,
       {{columns stock_goods BillType = ; Batch = a.Batch_No, a.Valid_Date}},
       {{columns stock_amounts}}
from (select ComUnit_ID, StorePos_ID, Material_ID, Batch_No, Valid_Date, {{state_column Audit_State}} as Audit_State,
             {{columns batch_sums}}
      from aAuditor
      group by ComUnit_ID, StorePos_ID, Material_ID, Batch_No, Valid_Date{{state_group Audit_State}}) a
left join aMaterial b on a.Material_ID = b.Material_ID;

CREATE VIEW V_HaveSupply AS
select a.ComUnit_ID,
       {{columns stock_goods BillType = ; Batch = }},
       {{columns stock_amounts}},
       a.SupplierCom_Name
from (select a.ComUnit_ID, a.StorePos_ID, a.Material_ID, {{state_column a.Audit_State}} as Audit_State, s.SupplierCom_Name, sum(a.In_Num) as In_Num,
             sum(a.Remain_Num) as Remain_Num, sum(a.Out_Num) as Out_Num, sum(a.Remain_Amt) as Remain_Amt,
             sum(a.Priced_Num) as Priced_Num, sum(a.In_Amt) as In_Amt, sum(a.InTax_Amt) as InTax_Amt
      from (select ComUnit_ID, StorePos_ID, Material_ID, {{state_column Audit_State}} as Audit_State, Supplier_Com,
                   {{columns batch_sums}}
            from aAuditor
            group by ComUnit_ID, StorePos_ID, Material_ID{{state_group Audit_State}}, Supplier_Com) a
      left join cSupplierCom s on a.ComUnit_ID = s.ComUnit_ID and a.Supplier_Com = s.SupplierCom_ID
      group by a.ComUnit_ID, a.StorePos_ID, a.Material_ID{{state_group a.Audit_State}}, s.SupplierCom_Name) a
left join aMaterial b on a.Material_ID = b.Material_ID;

-- One row per batch: the names are looked up only for the rows read, as above.
CREATE VIEW V_HaveNumInRec AS
select a.ComUnit_ID,
       a.InWare_No,
       a.List_No,
       a.In_Date,
       a.Unit_Price,
       {{columns stock_goods
           BillType = (select bt.iBillType_Name from ciBillType bt where bt.iBillType_ID = a.iBillType_ID) as iBillType_Name;
           Batch = a.Batch_No, a.Valid_Date, {{empty_date a.Create_Date}} as Create_Date}},
       (a.In_Num - a.Out_Num) as Remain_Num,
       a.Out_Num,
       (a.In_Num - a.Out_Num) * a.Unit_Price as Remain_Amt,
       a.Unit_Price * a.In_Num as In_Amt,
       a.UnitPrice_Tax * a.In_Num as InTax_Amt,
       b.Retail_Price,
       b.Retail_Price * (a.In_Num - a.Out_Num) as PreSell_Amt,
       (b.Retail_Price - a.Unit_Price) * (a.In_Num - a.Out_Num) as PreProfit_Amt,
       b.Job_Price,
       b.Job_Price * (a.In_Num - a.Out_Num) as PreJob_Amt,
       (b.Job_Price - a.Unit_Price) * (a.In_Num - a.Out_Num) as JobProfit_Amt,
       a.Pre_RetailPrice,
       a.Pre_RetailPrice * (a.In_Num - a.Out_Num) as InPreSell_Amt,
       (a.Pre_RetailPrice - a.Unit_Price) * (a.In_Num - a.Out_Num) as InPreProfit_Amt,
       a.Pre_JobPrice,
       a.Pre_JobPrice * (a.In_Num - a.Out_Num) as InPreJob_Amt,
       (a.Pre_JobPrice - a.Unit_Price) * (a.In_Num - a.Out_Num) as InJobProfit_Amt,
       a.Back_Num
from aAuditor a
left join aMaterial b on a.Material_ID = b.Material_ID;
