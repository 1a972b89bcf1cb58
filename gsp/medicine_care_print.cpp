// The care record's two layouts on the bill layout foundation and the routine that fills and
// previews them.
#include "gsp/medicine_care_print.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/bill_layout.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace {
using F = TCellFormat;

QString rowNumber(TBillLayout& l) { return QString::number(l.rows.position() + 1); }
QString careDate(TBillLayout& l, int row) { return DateToYMD(l.rows.value(row, QStringLiteral("Care_Date")).toDate()); }

const std::vector<TLayoutText> kHead = {
    {"lStorePos_Name", "仓库：", 0, 0, 90}, {"lCare_Date", "检查日期：", 0, 95, 80}, {"lCare_No", "养护单号：", 0, 180}};

// 样式一 and 样式二: the lines in full; the stock quantity column only in 样式二.
const TBillLayoutSpec& careReport() {
    static const TBillLayoutSpec spec = [] {
        TBillLayoutSpec s{
            "TRpt_FH1_F", "QuickRepCare", "药品养护记录单", 297, 210, 5, 10, 5, 5, "A4", 9, 6, "lTitleCare",
            kHead,
            {
                {"lxhCheck", "序号", "", 5, F::Text, false, 1, {}, false, false, rowNumber},
                {"cGen_Name", "通用名称", "Gen_Name", 16},
                {"cMaterial_Name", "商品名称", "Material_Name", 18},
                {"cUnit", "单位", "MaterialUnit_Name", 6, F::Text, false, 1},
                {"cPattern", "规格型号", "Material_Pattern", 13},
                {"cCreate_Addr", "产　地", "Create_Addr", 16},
                {"cCare_Num", "库存数量", "Care_Num", 9, F::Qty},
                {"cBatch_No", "批号", "Batch_No", 11},
                {"cValid_Date", "有效期至", "Valid_Date", 10},
                {"cFace_Quali", "外观质量", "Face_Quali", 11},
                {"cOther_Quali", "其他质量问题", "Other_Quali", 12},
                {"cDo_Desc", "处理结果", "Do_Desc", 9},
                {"cCare_Man", "养护员", "Care_Man", 8},
                {"cCheck_Man", "检查人", "Check_Man", 8},
                {"cRow_Remark", "备注", "Row_Remark", 12},
            },
            nullptr,
            {{"cCare_Num", nullptr, "lSumCare_Num"}},
            nullptr,
            {{"lRemark", "说明：", 0, 0}},
            nullptr, nullptr, "QRSysData1", nullptr,
        };
        s.summaryCaption = "合    计";
        return s;
    }();
    return spec;
}

// 样式三: twenty wrapping lines a page; long names, patterns, origins and people print smaller.
const TBillLayoutSpec& careReportC3() {
    static const TBillLayoutSpec spec = [] {
        TBillLayoutSpec s = careReport();
        s.report = "QuickRepCareC3";
        s.titleName = "lTitleCareC3";
        s.head = {{"lStorePos_NameC3", "仓库：", 0, 0, 90}, {"lCare_DateC3", "检查日期：", 0, 95, 80}, {"lCare_NoC3", "养护单号：", 0, 180}};
        s.rowMm = 7;   // twenty lines fit an A4 landscape page with the head and footer
        for (TLayoutColumn& c : s.columns) {
            const QString name = QString::fromLatin1(c.name);
            if (name == QLatin1String("cMaterial_Name")) c.rule = {{12, 7}}, c.wrap = true;
            else if (name == QLatin1String("cPattern")) c.rule = {{9, 7}}, c.wrap = true;
            else if (name == QLatin1String("cCreate_Addr")) c.rule = {{10, 7}}, c.wrap = true;
            else if (name == QLatin1String("cCare_Man") || name == QLatin1String("cCheck_Man")) c.rule = {{9, 7}}, c.sticky = true;
        }
        s.sums = {{"cCare_Num", nullptr, "lSumRemainNumC3"}};
        s.foot = {{"lRemarkC3", "说明：", 0, 0}};
        s.pageCountName = "lPageCountC3";
        s.summaryCaption = "合 计";
        return s;
    }();
    return spec;
}

void headText(TBillLayout& l, const char* name, const char* prefix, const QString& value) {
    l.setText(QString::fromLatin1(name), QString::fromUtf8(prefix) + value);
}
}  // namespace

void PrintMediCare(const QString& baseSql, const QString& careNo, int style) {
    const bool wrapped = style == 3;
    const QStringList hidden = style == 1 ? QStringList{QStringLiteral("cCare_Num")} : QStringList{};
    TBillLayout layout(wrapped ? careReportC3() : careReport(), SysPara.GoodsTitle, hidden);
    // A dialog opened without a statement prints from the care view itself.
    const QString base = baseSql.trimmed().isEmpty() ? QStringLiteral(" select * from V_gMediCare where 1=1 ") : baseSql;
    const QString sql = base + QStringLiteral(" and Care_No=? and ComUnit_ID=? order by RowNo ");
    try {
        QSqlQuery q = SqlExec(MainDatabase(), sql, {careNo, DBVarObj->CurComUnitID});
        layout.rows.fill(q);
    } catch (const SqlError& e) {
        ReportSqlError(sql, QStringLiteral("  ") + e.message);
        return;
    }
    const int n = layout.rows.count();
    // A number without rows of this unit says so: an empty preview would look like a printing fault.
    if (n == 0) {
        ShowInfo(QStringLiteral("养护单 ") + careNo + QStringLiteral(" 没有可打印的记录！"));
        return;
    }
    const QString title = BeginPrint_F ? BeginPrint_F->eTitleMediCare->text() : QStringLiteral("药品养护记录单");
    // The unit's name goes in front of the title whatever the title holds.
    layout.setText(QString::fromLatin1(layout.spec().titleName), DBVarObj->CurComUnitName + title);
    const auto field = [&](const char* name) { return layout.rows.text(0, QString::fromLatin1(name)); };
    const char* const suffix = wrapped ? "C3" : "";
    const auto named = [&](const char* base) { return QByteArray(base).append(suffix); };
    headText(layout, named("lStorePos_Name").constData(), "仓库：", field("StorePos_Name"));
    headText(layout, named("lCare_Date").constData(), "检查日期：", careDate(layout, 0));
    headText(layout, named("lCare_No").constData(), "养护单号：", field("Care_No"));
    headText(layout, named("lRemark").constData(), "说明：", field("Remark"));
    if (wrapped) {
        layout.RowsPerPage = 20;
        layout.PageCount = std::max(1, (n + 19) / 20);
        layout.FillRows = 20 - n % 20;
        if (layout.FillRows == 20) layout.FillRows = 0;
        layout.report.rowsPerPage = layout.RowsPerPage;
    } else {
        // As many lines a page as fit: the page count follows the laid-out pages.
        layout.RowsPerPage = 0;
        layout.PageCount = 1;
    }
    layout.qtySums = layout.sumPages([](const TRowSet& r) { return r.number(QStringLiteral("Care_Num")); });
    if (style != 1) layout.setText(QString::fromLatin1(layout.spec().sums.front().totalName), FormatQty(layout.qtySums.total));
    const bool direct = DBVarObj->PrintDirect;
    DBVarObj->PrintDirect = false;   // the care record is always previewed
    OutputBill(layout);
    DBVarObj->PrintDirect = direct;
}

namespace {
const bool registered = [] {
    RegisterCommand<void(const QString&, const QString&, int)>(QStringLiteral("PrintMediCare"), PrintMediCare);
    return true;
}();
}  // namespace
