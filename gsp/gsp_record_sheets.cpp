// The GSP record sheets: names, groups and the statement of each sheet over the unit's
// stock-in rows (aAuditor or its view) or sales-out rows (V_aOutMemo).
#include "gsp/gsp_record_sheets.h"

#include "core/app_setup.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"

namespace {
enum class Source { StockIn, StockInView, SalesView };

// The stock-in sheets group the unit's rows (g) by columns of aAuditor alone, sorted on the
// way, and look the names up as the grouped rows are read: the sort stays narrow and the first
// rows come before the names of the last are read. Goods names follow from the goods code and
// supplier names from the supplier code, so the groups are those of the names.
const char* const kStockInLookups =
    " left join aMaterial b on g.Material_ID=b.Material_ID "
    " left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit "
    " left join cSupplierCom c on c.ComUnit_ID = g.ComUnit_ID and g.Supplier_Com=c.SupplierCom_ID ";
const char* const kDosageJoin = " left join cReagentType h on b.ReagentType_ID = h.ReagentType_ID ";
// Each group's quantity and amount, under the names the sheets print.
const char* const kStockInSums = ",sum(a.In_Num) as In_Num,sum(a.In_Num*a.Unit_Price) as In_Amt";
// The sheets' order: by day, then goods (a goods code fixes its 规格型号, so no third key is needed).
const char* const kStockInOrder = "In_Date,Material_ID";

struct Sheet {
    const char* name;       // "%g" the goods word
    Source source;
    const char* select;     // the columns; for the stock-in sheets before the joins, over g
    bool dosage;            // joins the dosage form
    int sign;               // rows of positive (1) or negative (-1) quantity
    const char* groupBy;    // the stock-in sheets' groups (day and goods first: their order)
};

const Sheet kSheets[kGspSheetCount] = {
    {"%g购进记录", Source::StockIn,
     "select g.ComUnit_ID,g.Material_ID,b.Material_Name,h.ReagentType_Name,b.Material_Pattern,e.MaterialUnit_Name,"
     "g.In_Num,g.Unit_Price,g.In_Amt,g.In_Date,b.Create_Addr,b.Reg_Mark,b.Authorize_No,g.Batch_No,g.Valid_Date,"
     "c.SupplierCom_Name,c.S_Seller,g.Row_Remark",
     true, 1, "a.In_Date,a.Material_ID,a.ComUnit_ID,a.Batch_No,a.Valid_Date,a.Supplier_Com,a.Unit_Price,a.Row_Remark"},
    {"%g购进验收记录", Source::StockIn,
     "select g.InWare_No,g.ComUnit_ID,g.Material_ID,b.Material_Name,h.ReagentType_Name,b.Material_Pattern,"
     "e.MaterialUnit_Name,g.In_Num,g.Unit_Price,g.In_Date,b.Create_Addr,b.Reg_Mark,b.Authorize_No,"
     "g.Batch_No,g.Valid_Date,c.SupplierCom_Name,c.S_Seller,g.Chk_Man",
     true, 1, "a.In_Date,a.Material_ID,a.ComUnit_ID,a.InWare_No,a.Batch_No,a.Valid_Date,a.Supplier_Com,a.Chk_Man,a.Unit_Price"},
    {"医疗器械进货验收记录", Source::StockIn,
     "select g.InWare_No,g.ComUnit_ID,g.Material_ID,b.Material_Name,b.Material_Pattern,e.MaterialUnit_Name,"
     "g.In_Num,g.Unit_Price,g.In_Date,b.Authorize_No,"
     "case g.Valid_Date when '' then null else g.Valid_Date end as Valid_Date,"
     "case g.Create_Date when %nulldate then null else g.Create_Date end as Create_Date,"
     "g.Batch_No,g.Chk_Man,c.SupplierCom_Name",
     false, 1,
     "a.In_Date,a.Material_ID,a.ComUnit_ID,a.InWare_No,a.Batch_No,a.Chk_Man,a.Valid_Date,a.Supplier_Com,a.Unit_Price,"
     "a.Create_Date"},
    {"保健食品购进验收记录", Source::StockIn,
     "select g.InWare_No,g.ComUnit_ID,g.Material_ID,b.Material_Name,h.ReagentType_Name,b.Material_Pattern,"
     "e.MaterialUnit_Name,g.In_Num,g.Unit_Price,g.In_Date,b.Authorize_No,"
     "case g.Valid_Date when '' then null else g.Valid_Date end as Valid_Date,g.Batch_No,g.Chk_Man,c.SupplierCom_Name",
     true, 1, "a.In_Date,a.Material_ID,a.ComUnit_ID,a.InWare_No,a.Batch_No,a.Chk_Man,a.Valid_Date,a.Supplier_Com,a.Unit_Price"},
    {"%g入库记录", Source::StockIn,
     "select g.ComUnit_ID,g.Material_ID,b.Material_Name,b.Material_Pattern,e.MaterialUnit_Name,g.In_Num,"
     "g.Unit_Price,g.Chk_Conclu,g.InWare_No,g.In_Amt,g.In_Date,b.Create_Addr,b.Reg_Mark,"
     "b.Authorize_No,g.Batch_No,g.Chk_Man,g.Valid_Date,c.SupplierCom_Name,c.S_Seller,g.Row_Remark",
     false, 1,
     "a.In_Date,a.Material_ID,a.ComUnit_ID,a.InWare_No,a.Chk_Conclu,a.Batch_No,a.Chk_Man,a.Valid_Date,a.Supplier_Com,"
     "a.Unit_Price,a.Row_Remark"},
    {"%g入库验收记录", Source::StockIn,
     "select g.ComUnit_ID,g.Material_ID,b.Material_Name,h.ReagentType_Name,b.Material_Pattern,e.MaterialUnit_Name,"
     "g.In_Num,g.Unit_Price,g.Chk_Conclu,g.Face_Quali,g.In_Amt,g.In_Date,"
     "b.Create_Addr,b.Reg_Mark,b.Authorize_No,g.Batch_No,g.Valid_Date,c.SupplierCom_Name,c.S_Seller,g.Chk_Man",
     true, 1,
     "a.In_Date,a.Material_ID,a.ComUnit_ID,a.Chk_Conclu,a.Face_Quali,a.Batch_No,a.Valid_Date,a.Supplier_Com,a.Chk_Man,"
     "a.Unit_Price"},
    {"购进%g退回记录", Source::StockIn,
     "select g.ComUnit_ID,g.Material_ID,b.Material_Name,b.Material_Pattern,e.MaterialUnit_Name,g.In_Num,"
     "g.Unit_Price,g.In_Amt,g.In_Date,b.Create_Addr,b.Reg_Mark,b.Authorize_No,g.Batch_No,"
     "g.Valid_Date,c.SupplierCom_Name,c.S_Seller,g.In_Name,g.InWare_No",
     false, -1,
     "a.In_Date,a.Material_ID,a.ComUnit_ID,a.InWare_No,a.Batch_No,a.Valid_Date,a.Supplier_Com,a.Unit_Price,a.In_Name"},
    {"订货计划", Source::StockIn,
     "select g.ComUnit_ID,g.Material_ID,b.Material_Name,h.ReagentType_Name,b.Material_Pattern,e.MaterialUnit_Name,"
     "g.In_Num,g.Unit_Price,g.Chk_Conclu,g.Face_Quali,g.In_Amt,g.In_Date,"
     "b.Create_Addr,b.Reg_Mark,b.Authorize_No,g.Batch_No,g.Valid_Date,c.SupplierCom_Name,c.S_Seller",
     true, 1,
     "a.In_Date,a.Material_ID,a.ComUnit_ID,a.Chk_Conclu,a.Face_Quali,a.Batch_No,a.Valid_Date,a.Supplier_Com,a.Unit_Price"},
    // The order is taken as placed a week before the goods came in.
    {"订货记录", Source::StockInView,
     "select In_Date-7 as In_Date,SupplierCom_Name,Material_Name,Material_Pattern,Create_Addr,In_Num", false, 1, ""},
    {"%g销售记录", Source::SalesView,
     "select Material_ID,Material_Name,ReagentType_Name,Material_Pattern,Valid_Date,Create_Addr,MaterialUnit_Name,"
     "PerOut_Num,Out_UnitPrice,Sell_Amt,PerOut_Date,Client_Name,Batch_No",
     false, 1, ""},
    {"%g出库复核记录", Source::SalesView,
     "select Material_Name,ReagentType_Name,Material_Pattern,Create_Addr,Batch_No,Valid_Date,MaterialUnit_Name,"
     "PerOut_Num,Out_UnitPrice,Sell_Amt,PerOut_Date,Client_Name,Face_Quali,Audit_Man,Check_Man",
     false, 1, ""},
    {"售后%g退回记录", Source::SalesView,
     "select Material_ID,Material_Name,Material_Pattern,Create_Addr,Reg_Mark,Authorize_No,Valid_Date,Batch_No,"
     "MaterialUnit_Name,PerOut_Num,Client_Name,PerOut_Date,OutBase_No,Face_Quali,Row_Remark,Keep_Man",
     false, -1, ""},
    {"售后退回%g检查验收记录", Source::SalesView,
     "select Material_ID,Material_Name,Material_Pattern,Create_Addr,Reg_Mark,Authorize_No,Valid_Date,Batch_No,"
     "MaterialUnit_Name,PerOut_Num,Client_Name,PerOut_Date,Face_Quali,Audit_Date,Chk_Man",
     false, -1, ""},
    {"购货单位订货记录", Source::SalesView,
     "select PerOut_Date,Client_Name,Material_Name,Material_Pattern,Create_Addr,PerOut_Num", false, 1, ""},
};

const Sheet& sheetOf(int sheet) { return kSheets[sheet - 1]; }

// The categories: by code on the goods (b) of the stock-in sheets, by name on the views.
QString categoryCondition(const TGspSheetFilter& f, bool byCode, QVariantList& values) {
    if (f.bigType.trimmed().isEmpty()) return QString();
    QString c;
    auto add = [&](const char* codeColumn, const char* nameColumn, const QString& code, const QString& name) {
        c += QStringLiteral(" and %1 = ? ").arg(QLatin1String(byCode ? codeColumn : nameColumn));
        values << (byCode ? code : name);
    };
    add("b.Material_BigType", "MaterialBigType_Name", f.bigType, f.bigName);
    if (f.midShown && !f.midType.trimmed().isEmpty()) add("b.MidType_ID", "MidType_Name", f.midType, f.midName);
    if (!f.tinyType.trimmed().isEmpty()) add("b.Material_TinyType", "MaterialTinyType_Name", f.tinyType, f.tinyName);
    return c;
}
}  // namespace

QString GspSheetName(int sheet, const QString& goodsWord) {
    return QString::fromUtf8(sheetOf(sheet).name).replace(QLatin1String("%g"), goodsWord);
}

QStringList GspSheetNames(const QString& goodsWord) {
    QStringList names;
    for (int s = 1; s <= kGspSheetCount; ++s) names << GspSheetName(s, goodsWord);
    return names;
}

int GspSheetNumber(const QString& name, const QString& goodsWord) {
    return int(GspSheetNames(goodsWord).indexOf(name)) + 1;
}

QString GspSheetGroup(int sheet) { return sheet <= 9 ? QStringLiteral("1.采购") : QStringLiteral("2.销售"); }
bool GspSheetAsksExcel(int sheet) { return sheet == 1 || sheet == 2 || sheet == 9; }
bool GspSheetShowsNumber(int sheet) { return sheet >= 2 && sheet <= 6; }
bool GspSheetShowsPaper(int sheet) { return sheet == 2 || sheet == 6; }
bool GspSheetShowsTitle(int sheet) { return sheet == 2; }

namespace {
// `rows` with how many there are (Rows_Count) and the totals of `totals` (Sum_<field>) in every
// row, so that a print reads its rows as its pages need them; in `order` where given.
QString withTotals(const QString& rows, const QStringList& totals, const QString& order) {
    QString sql = QStringLiteral("select t.*,count(*) over () as Rows_Count");
    for (const QString& f : totals) sql += QStringLiteral(",sum(t.%1) over () as Sum_%1").arg(f);
    sql += QStringLiteral(" from (") + rows + QStringLiteral(") t");
    return order.isEmpty() ? sql : sql + QStringLiteral(" order by t.") + QString(order).replace(QLatin1Char(','), QLatin1String(",t."));
}

TGspStatement stockInStatement(int sheet, const TGspSheetFilter& f, bool grid, const QString& unit, const QStringList* totals) {
    const Sheet& s = sheetOf(sheet);
    TGspStatement st;
    QString select;
    if (sheet == 2 && grid) {
        // The grid's columns in its order, with the fixed texts of the acceptance.
        select = QStringLiteral("select g.In_Date,c.SupplierCom_Name,b.Material_Name,h.ReagentType_Name,b.Material_Pattern,"
                                "e.MaterialUnit_Name,g.In_Num,b.Create_Addr,g.Batch_No,b.Authorize_No,"
                                "'有' as Reg_Have,cast(? as varchar(60)) as Cert_Have,g.Valid_Date,"
                                "'包装外观检查质量合格' as Face_Chk,'入库' as In_Option,c.S_Seller,g.Chk_Man");
        st.values << f.certificate;
    } else {
        select = QString::fromUtf8(s.select).replace(QLatin1String("%nulldate"), QuotedStr(SQLLang.NullDate));
    }
    QVariantList categoryValues;
    const QString category = categoryCondition(f, true, categoryValues);
    QString groups = QStringLiteral("select ") + QLatin1String(s.groupBy) + QLatin1String(kStockInSums) +
                     QStringLiteral(" from aAuditor a ") +
                     (category.isEmpty() ? QString() : QStringLiteral(" left join aMaterial b on a.Material_ID=b.Material_ID ")) +
                     QStringLiteral(" where a.ComUnit_ID = ? and a.In_Num") + (s.sign > 0 ? QStringLiteral(" > 0 ") : QStringLiteral(" < 0 ")) +
                     QStringLiteral(" and a.In_Date between ? and ? ");
    st.values << unit << f.start << f.end;
    if (SysPara.Need_InAudit.on()) groups += QStringLiteral(" and a.Audit_State='V' ");
    if (sheet >= 2 && sheet <= 4 && !f.inWareNo.trimmed().isEmpty()) {
        groups += QStringLiteral(" and a.InWare_No = ? ");
        st.values << f.inWareNo.trimmed();
    }
    groups += category + QStringLiteral(" group by ") + QLatin1String(s.groupBy);
    st.values += categoryValues;
    // Firebird keeps the sorted groups' order through the name lookups joined after them; SQL
    // Server sorts the outer select.
    const bool fb = AppSetup.IsFirebird();
    const QString order = QString::fromLatin1(kStockInOrder);
    if (totals) {
        groups = withTotals(groups, *totals, fb ? order : QString());
        select += QStringLiteral(",g.Rows_Count");
        for (const QString& t : *totals) select += QStringLiteral(",g.Sum_") + t;
    } else if (fb) {
        groups += QStringLiteral(" order by a.") + QString(order).replace(QLatin1Char(','), QLatin1String(",a."));
    }
    st.sql = select + QStringLiteral(" from (") + groups + QStringLiteral(") g ") + QLatin1String(kStockInLookups) +
             (s.dosage ? QLatin1String(kDosageJoin) : QLatin1String()) +
             (fb ? QString() : QStringLiteral(" order by g.") + QString(order).replace(QLatin1Char(','), QLatin1String(",g.")));
    return st;
}

TGspStatement sheetStatement(int sheet, const TGspSheetFilter& f, bool grid, const QString& unit, const QStringList* totals) {
    const Sheet& s = sheetOf(sheet);
    const bool purchaseGrid = sheet == 1 && grid;
    if (s.source == Source::StockIn && !purchaseGrid) return stockInStatement(sheet, f, grid, unit, totals);
    TGspStatement st;
    QString& sql = st.sql;
    const QString sign = s.sign > 0 ? QStringLiteral(" > 0 ") : QStringLiteral(" < 0 ");
    const bool stockIn = s.source != Source::SalesView;
    const QString date = stockIn ? QStringLiteral("In_Date") : QStringLiteral("PerOut_Date");
    const QString quantity = stockIn ? QStringLiteral("In_Num") : QStringLiteral("PerOut_Num");
    if (purchaseGrid)
        sql = QStringLiteral("select In_Date,Material_Name,Material_Pattern,ReagentType_Name,Authorize_No,Create_Addr,In_Num,"
                             "Batch_No,SupplierCom_Name,Buy_Man,Valid_Date,Retail_Price,Job_Price,In_Name");
    else
        sql = QString::fromUtf8(s.select) +
              (sheet == 9 && grid ? QStringLiteral(",' ' as Supply_Mode,' ' as Record_Man") : QString());
    sql += (stockIn ? QStringLiteral(" from V_aAuditor ") : QStringLiteral(" from V_aOutMemo a ")) +
           QStringLiteral(" where ComUnit_ID = ? and ") + quantity + sign + QStringLiteral(" and ") + date +
           QStringLiteral(" between ? and ? ");
    st.values << unit << f.start << f.end;
    if ((stockIn ? SysPara.Need_InAudit : SysPara.NeedAudit).on()) sql += QStringLiteral(" and Audit_State='通过' ");
    sql += categoryCondition(f, false, st.values);
    if (sheet == 9) sql += QStringLiteral(" and coalesce(MaterialBigType_Name,'')<>'服务' ");
    // The order record in the order of its first column, the day of the order.
    if (totals) sql = withTotals(sql, *totals, date);
    else sql += stockIn ? QStringLiteral(" order by 1") : QStringLiteral(" order by PerOut_Date");
    return st;
}
}  // namespace

TGspStatement GspSheetStatement(int sheet, const TGspSheetFilter& f, bool grid, const QString& unit) {
    return sheetStatement(sheet, f, grid, unit, nullptr);
}

TGspStatement GspSheetPagedStatement(int sheet, const TGspSheetFilter& f, const QString& unit, const QStringList& totals) {
    return sheetStatement(sheet, f, false, unit, &totals);
}
