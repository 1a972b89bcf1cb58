/*
 * Feeds a sales-out bill, a stock-in bill or price labels into a self-designed report, kept as one
 * .er file for each kind. RunSelfReport takes the kind and the bill from the print dialog, checks
 * the right and lets SelfReportStatement build a select with Chinese column aliases. The rows go
 * into a shared data set under these aliases, by which single columns are hidden afterwards. An
 * existing report file is designed or previewed, and a missing one leads to a new report. Title,
 * file name and mode travel in the global SMStruct, so they must be set before NewReport runs.
 */
#include "printing/self_report.h"

#include "common/message_boxes.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/editor/sm_report.h"
#include "platform/dialog_host.h"
#include "printing/begin_print.h"
#include "printing/print_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <memory>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Expression and alias are pasted into the statement as they stand, so they must be fixed texts,
// and the alias must not contain a double quote.
struct Column {
    const char* expression;
    const char* alias;
    bool price;   // 0 when prices are not printed
};

// These rows are grouped: a column added here without sum or min must also go into the group by of
// SelfReportStatement, or the database refuses the statement.
const Column kOutColumns[] = {
    {"min(RowNo)", "行号", false}, {"PerOut_Date", "出库日期", false}, {"OutBase_No", "出库单号", false},
    {"Material_ID", "商品编号", false}, {"SelfDef_No", "自设编号", false}, {"Material_Name", "商品名称", false},
    {"MaterialUnit_Name", "单位", false}, {"Material_Pattern", "规格型号", false}, {"Create_Addr", "产地", false},
    {"StorePos_Name", "仓库", false}, {"ClientType_Name", "客户类型", false}, {"Client_Name", "客户名称", false},
    {"Tel", "客户电话", false}, {"Mobile", "客户手机", false}, {"Post_Addr", "客户地址", false},
    {"sum(PerOut_Num)", "出库数量", false}, {"Out_Agio", "折扣", false}, {"Out_UnitPrice", "出库单价", true},
    {"sum(Sell_Amt)", "零售金额", true}, {"sum(FitPrice)", "优惠额", true}, {"sum(CurOut_Amt)", "销售金额", true},
    {"sum(In_Amt)", "成本额", true}, {"sum(Profit_Amt)", "利润额", true}, {"Retail_Price", "零售价", true},
    {"sum(OShould_Amt)", "应收金额", true}, {"sum(OReal_Amt)", "实收金额", true}, {"sum(Owe_Amt)", "欠款", true},
    {"sum(TrafficFee)", "运费", false}, {"TrafficMode_Name", "运输方式", false}, {"Invoice_No", "票据号", false},
    {"Row_Remark", "行备注", false}, {"Co_Seller", "业务员", false}, {"MaterialBigType_Name", "大类", false},
    {"MaterialTinyType_Name", "小类", false}, {"MidType_Name", "中类", false}, {"Bar_No", "条码号", false},
    {"OutRemark", "备注", false}, {"Chk_Man", "质检员", false}, {"Keep_Man", "保管员", false}, {"Acc_Man", "会计", false},
    {"Check_Man", "复核员", false}, {"AmtMode_Name", "付款方式", false}, {"oBizType_Name", "业务类型", false},
    {"Out_Name", "经手人", false}, {"Leaguer_Card", "会员卡号", false}, {"Batch_No", "批号", false},
    {"Create_Date", "生产日期", false}, {"Valid_Date", "有效期至", false}, {"Authorize_No", "批准文号", false},
    {"Audit_Date", "审核日期", false}, {"Face_Quali", "外观质量", false}, {"Protect_Month", "保质期", false},
    {"Pack_Num", "包装数量", false}, {"ReagentType_Name", "剂型", false}, {"Cost_Price", "进货价", false},
    {"RefPrice", "默认零售价", false}, {"Lowest_Amt", "最低售价", false}, {"Job_Price", "批发价", false},
    {"IS_InVoice", "是否开票", false}, {"Car_Type", "车型", false}, {"Car_No", "车牌号", false}, {"Car_KM", "维修里程", false},
    {"sum(CardFee)", "刷卡费", false}, {"sum(InvoiceFee)", "发票费", false},
};

// Selected without grouping, so sums don't belong here; a row of the view gives a row of the
// report.
const Column kInColumns[] = {
    {"In_Date", "入库日期", false}, {"InWare_No", "入库单号", false}, {"Material_ID", "商品编号", false},
    {"SelfDef_No", "自设编号", false}, {"Material_Name", "商品名称", false}, {"MaterialUnit_Name", "单位", false},
    {"Material_Pattern", "规格型号", false}, {"Create_Addr", "产地", false}, {"StorePos_Name", "仓库", false},
    {"SupplierCom_Name", "供应商", false}, {"In_Num", "入库数量", false}, {"Unit_Price", "单价", true},
    {"In_Amt", "入库金额", true}, {"Should_Amt", "应付金额", true}, {"Real_Amt", "实付金额", true}, {"Owe_Amt", "欠款", true},
    {"Job_Price", "批发价", true}, {"Retail_Price", "零售价", true}, {"UnitPrice_Tax", "含税单价", true},
    {"InTax_Amt", "含税金额", true}, {"AmtMode_Name", "付款方式", false}, {"In_Name", "经手人", false},
    {"iBizType_Name", "业务类型", false}, {"InRemark", "说明", false}, {"Invoice_No", "票据号", false},
    {"Row_Remark", "行备注", false}, {"Pack_Num", "包装数量", false}, {"Bar_No", "条码号", false}, {"Batch_No", "批号", false},
    {"Valid_Date", "有效期至", false}, {"Create_Date", "生产日期", false}, {"ReagentType_Name", "剂型", false},
    {"Face_Quali", "外观质量", false}, {"Chk_Conclu", "验收结论", false}, {"Chk_Man", "质检员", false},
    {"Keep_Man", "保管员", false}, {"Acc_Man", "会计", false}, {"Buy_Man", "采购员", false},
};

// No column carries the price flag, since prices are what a label is for.
const Column kPriceColumns[] = {
    {"Material_ID", "商品号", false}, {"Material_Name", "商品名称", false}, {"MaterialUnit_Name", "计量单位", false},
    {"Material_Pattern", "规格型号", false}, {"Retail_Price", "零售价", false}, {"Job_Price", "批发价", false},
    {"Bar_No", "商品条码", false}, {"Create_Addr", "产地", false}, {"Gen_Name", "通用名称", false},
    {"SelfDef_No", "自设编号", false}, {"MaterialBigType_Name", "大类", false}, {"MidType_Name", "中类", false},
    {"MaterialTinyType_Name", "小类", false},
};

// Appends the aliases in the order of the selected columns, because the data set is filled with
// that list. The caller's list should be empty at the start.
template <size_t N>
QString selectList(const Column (&columns)[N], bool nonePrice, QStringList& aliases) {
    QStringList parts;
    for (const Column& c : columns) {
        // With prices hidden, Out_UnitPrice becomes 0 as "出库单价". The column itself stays, so a
        // report that uses it still finds it.
        parts << (c.price && nonePrice ? QStringLiteral("0") : QString::fromLatin1(c.expression)) + QStringLiteral(" as \"") +
                     QString::fromUtf8(c.alias) + '"';
        aliases << QString::fromUtf8(c.alias);
    }
    return QStringLiteral(" select ") + parts.join(',');
}

// A statement that selects and nothing else: one statement, no comment that could hide another.
bool onlySelects(const QString& sql) {
    // One closing semicolon is allowed and cut off before the test. A semicolon or comment mark
    // anywhere else refuses the statement, even inside a quoted text, and "select" must be
    // followed by a space.
    QString s = sql.trimmed();
    if (s.endsWith(';')) s.chop(1);
    return s.startsWith(QLatin1String("select "), Qt::CaseInsensitive) && !s.contains(';') && !s.contains(QLatin1String("--")) &&
           !s.contains(QLatin1String("/*"));
}

// Price labels fall through to the last right, as would an unknown kind, but RunSelfReport has
// turned those away before.
QString rightOf(const QString& kind) {
    if (kind == u("出库单")) return QStringLiteral("B2");
    if (kind == u("入库单")) return QStringLiteral("B1");
    return QStringLiteral("WL");
}
}  // namespace

// Only builds the statement and runs nothing. An unknown kind gives an empty statement.
TSelfReportStatement SelfReportStatement(const QString& kind, const QString& billNo, const QString& billSql,
                                         const QVariantList& billValues, bool nonePrice) {
    TSelfReportStatement s;
    const QString unit = DBVarObj->CurComUnitID;
    if (kind == u("出库单")) {
        // The filter must leave one parenthesis open, as the text after it starts with the closing
        // one.
        QString clause;
        PrintItemFilter(clause);
        s.folder = QStringLiteral("RptOut");
        // Lines with quantity 0 are left out. Prices stay in the grouping even when they print as
        // 0, so lines at different prices are not merged.
        s.sql = selectList(kOutColumns, nonePrice, s.aliases) + QStringLiteral(" from V_aOutMemo where ComUnit_ID=? and OutBase_No=? and PerOut_Num<>0 ") +
                clause +
                QStringLiteral(") group by PerOut_Date,OutBase_No, Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,"
                               " Create_Addr,StorePos_Name,ClientType_Name,Client_Name,"
                               "Tel,Mobile,Post_Addr,Out_UnitPrice,Retail_Price,Out_Agio,TrafficMode_Name,"
                               " Invoice_No,Row_Remark,Co_Seller, MaterialBigType_Name, MaterialTinyType_Name, MidType_Name,"
                               " Bar_No, OutRemark,Chk_Man, Keep_Man, Acc_Man,Check_Man,"
                               " AmtMode_Name, oBizType_Name,Out_Name,Leaguer_Card,"
                               " Batch_No,  Create_Date, Valid_Date,Authorize_No,Audit_Date,"
                               " Face_Quali, Protect_Month,Pack_Num,ReagentType_Name,"
                               " Cost_Price, RefPrice,Lowest_Amt,Job_Price,IS_InVoice,Car_Type,Car_No,Car_KM") +
                u(" order by \"行号\"");
        // Same order as the question marks: the unit, then the bill.
        s.values = {unit, billNo};
    } else if (kind == u("入库单")) {
        s.folder = QStringLiteral("RptIn");
        s.sql = selectList(kInColumns, nonePrice, s.aliases) + QStringLiteral(" from v_aAuditor where ComUnit_ID=? and InWare_No=?");
        s.values = {unit, billNo};
    } else if (kind == u("价签")) {
        s.folder = QStringLiteral("RptPrice");
        // The label list reuses the dialog's condition from its first " where " to the end, with
        // whatever follows it, and replaces the columns in front.
        const int where = billSql.indexOf(QLatin1String(" where "), 0, Qt::CaseInsensitive);
        const QString condition = where < 0 ? QString() : billSql.mid(where);
        // The view names are compared with their case, unlike the "where" above.
        const QString source = billSql.contains(QLatin1String(" V_aMateSel")) ? QStringLiteral(" V_aMateSel ")
                               : billSql.contains(QLatin1String(" V_aAuditor ")) ? QStringLiteral(" V_aAuditor ")
                                                                                 : QStringLiteral(" v_aMaterial ");
        // Stock-in batches belong to a unit; the goods dictionary and the label choice do not.
        QString narrowed = condition;
        s.values = billValues;
        if (source == QLatin1String(" V_aAuditor ") && where >= 0) {
            // mid(7) drops the seven characters of " where ". A condition " where InWare_No=?"
            // becomes " where ComUnit_ID=? and InWare_No=?", and the unit is put in front of the
            // values because its question mark now comes first.
            narrowed = QStringLiteral(" where ComUnit_ID=? and ") + condition.mid(7);
            s.values.prepend(unit);
        }
        s.sql = selectList(kPriceColumns, false, s.aliases) + QStringLiteral(" from") + source + narrowed;
    }
    return s;
}

// Mode 'E' opens an existing report for design, and other modes preview it. Nothing opens without
// the right, after an SQL error or when no rows are found.
void RunSelfReport(TBeginPrint_F& d, char mode) {
    const QString kind = d.Kind();
    if (kind != u("出库单") && kind != u("入库单") && kind != u("价签")) return;
    if (!DBVarObj->CheckPower(rightOf(kind))) return;
    const TSelfReportStatement st = SelfReportStatement(kind, d.BillNo, d.BillSql, d.BillValues, d.cbNonePrice->isChecked());
    if (!onlySelects(st.sql)) {
        ShowError(u("自定义格式的数据语句只能是查询语句，已拒绝执行。"));
        return;
    }
    SMStruct.Title = kind;
    const QString folder = AppSetup.AppPath + st.folder;
    // Creates the folder on first use, so that a new report has a place to be saved.
    QDir().mkpath(folder);
    auto data = std::make_shared<TSMDataSet>();
    try {
        QSqlQuery q = SqlExec(MainDatabase(), st.sql, st.values);
        data->fill(q, st.aliases);
    } catch (const SqlError& e) {
        ReportSqlError(st.sql, QStringLiteral("  ") + e.message);
        return;
    }
    // Holds for design as well: a report is opened only with real rows behind it.
    if (data->count() == 0) {
        ShowWarning(u("没有可打印的记录"));
        return;
    }
    if (kind != u("价签")) {
        // The vehicle columns exist only in the sales-out list, hence the test of the kind. They
        // are hidden after filling, so the statement is the same for all series.
        if (kind == u("出库单") && SysPara.SeriesNo != QLatin1String("4"))
            for (const char* f : {"车型", "车牌号", "维修里程"}) data->hide(u(f));
        if (SysPara.SeriesNo != QLatin1String("1") && SysPara.SeriesNo != QLatin1String("3") && SysPara.SeriesNo != QLatin1String("5"))
            data->hide(u("剂型"));
    }
    const QString file = folder + '/' + kind + QStringLiteral(".er");
    const char reportMode = kind == u("价签") ? 'D' : 'R';
    // The component is a child of the dialog, so a second run finds and reuses it, and it is
    // destroyed with the dialog.
    TSMReport* component = d.findChild<TSMReport*>();
    if (!component) component = new TSMReport(&d);
    if (QFile::exists(file)) {
        if (mode == 'E') component->DesignReport(data, file, reportMode, true);
        else component->PreviewReport(data, file);
        return;
    }
    // Only mode 'P' asks before a new report is started; the other modes go straight on.
    if (mode == 'P' && AskYesNo(u("自定义格式报表文件 ") + file + u(" 不存在，要新建吗？")) != IDYES) return;
    // NewReport takes no arguments, so the data set, file name and mode have to be in place before
    // the call.
    component->SetDataSet(data);
    SMStruct.FileName = file;
    SMStruct.Mode = reportMode;
    component->NewReport();
}
