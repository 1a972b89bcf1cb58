// The goods flow query: the condition-builder query over the flow view, limited to the current
// unit, reopening months in the goods flow window.
#include "gsp/goods_flow_query.h"

#include "common/document_reopeners.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/screen_fit.h"
#include "common/window_registry.h"
#include "config/config_services.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "gsp/goods_flow.h"
#include "gsp/goods_flow_rows.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {
// Builds the table of columns that the constructor hands to the base query: column name, caption
// and, where given, a kind. The names must match columns of V_aMateFlow, since this class reads
// several of them back by name.
QList<QueryField> flowFields() {
    using K = QueryFieldKind;
    // Series "5" swaps these two captions alone; the columns behind them stay Flow_Fee and
    // Flow_Dest, so queries and sums are the same in each series.
    const QString feeCaption = SysPara.SeriesNo == QLatin1String("5") ? QStringLiteral(" 临床费 ") : QStringLiteral("  费用  ");
    const QString destCaption = SysPara.SeriesNo == QLatin1String("5") ? QStringLiteral("  医 院  ") : QStringLiteral("  目的地  ");
    return {{"List_No", "编号", K::Number},
            {"Flow_Year", "年度"},
            {"Flow_Month", "月份"},
            {"Client_ID", "客户编号"},
            {"Client_Name", "客户名称", K::Code},
            {"Flow_Status", "状态"},
            {"Material_ID", "商品编号"},
            {"Material_Name", "商品名称", K::Code},
            {"MaterialUnit_Name", "单位", K::Code},
            {"Material_Pattern", "规格型号"},
            {"Flow_Dest", destCaption},
            {"NumOfDate", "日期(数量)"},
            {"Flow_Num", "数量", K::Number},
            {"Flow_Fee", feeCaption, K::Number},
            {"Flow_Amt", "金额", K::Number},
            {"Duty_Man", "负责人"},
            {"Input_Man", "录入人"},
            {"Input_Date", "录入日期", K::Date},
            {"Remark", "备注"},
            {"ComUnit_ID", "单位编号", K::Text, false}};
}

// "2024-3" (the query's year and month) as the month's first day; invalid for anything else.
QDate monthOf(const QString& text) {
    // "2024-3" and "2024-03" both give 2024-03-01, so months can be compared as dates whatever
    // their padding. "2024" has one part and "2024-3-1" three, and both come back as an invalid
    // date.
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() != 2) return {};
    bool yearOk = false, monthOk = false;
    const int year = parts[0].trimmed().toInt(&yearOk), month = parts[1].trimmed().toInt(&monthOk);
    // QDate itself rejects a month outside 1 to 12, so "2024-13" is invalid even though both parts
    // parse.
    return yearOk && monthOk ? QDate(year, month, 1) : QDate();
}
}  // namespace

// The name "ReopenMateFlow" passed here is the one registered at the end of the file; the two must
// stay equal for a month to reach its window.
TMateFlowQry_F::TMateFlowQry_F(QWidget* parent)
    : TGspDocumentQuery({"V_aMateFlow", flowFields(), "List_No", "Input_Date", QStringLiteral("录入日期 从"), QStringLiteral("商品流向查询"),
                         "ReopenMateFlow", QStringLiteral("流向单"), QStringLiteral("浏览流向数据"), QStringLiteral("修改流向数据")},
                        parent) {
    setObjectName(QStringLiteral("MateFlowQry_F"));
    NDelete = AddMenuItem("NDelete", QStringLiteral("删除流向单"));
    AddGoodsLineItems();
    QAction* history = AddMenuItem("NHistory", QStringLiteral("历史"));
    auto* historyMenu = new QMenu(this);
    NChkHistory = historyMenu->addAction(QStringLiteral("盘点历史"));
    history->setMenu(historyMenu);
    dxDBGrid1->SetSumColumns({QStringLiteral("Flow_Num"), QStringLiteral("Flow_Amt")});
    connect(NDelete, &QAction::triggered, this, &TMateFlowQry_F::DeleteMonth);
    connect(NChkHistory, &QAction::triggered, this, [this] {
        // With no rows there is no focused goods item whose history could be shown.
        if (dxDBGrid1->RecordCount() == 0) return;
        ShowChkHistory(FocusedText(QStringLiteral("Material_ID")), FocusedText(QStringLiteral("Material_Name")));
    });
    // Comes after both actions are assigned: RowCommands hands out NDelete and NChkHistory, which
    // hold no usable pointer before that.
    UpdateActions();
}

QList<QObject*> TMateFlowQry_F::RowCommands() const { return {NDelete, NChkHistory}; }

// Year "2024" and month "3" give "2024-3", the form that monthOf parses in DeleteMonth,
// LocateDocument and the reopener.
QString TMateFlowQry_F::FocusedDocument() const {
    return FocusedText(QStringLiteral("Flow_Year")).trimmed() + QLatin1Char('-') + FocusedText(QStringLiteral("Flow_Month")).trimmed();
}

// The saved month's rows took new keys: the cursor goes to the first row of that month.
void TMateFlowQry_F::LocateDocument(const QString& month) {
    // The search compares parsed dates rather than text, then uses the matching row's raw List_No
    // to place the cursor. If no row of the month is in the result, the cursor stays where it is.
    const QDate opened = monthOf(month);
    const TResultModel* m = dxDBGrid1->Model();
    const int year = m->FieldIndex(QStringLiteral("Flow_Year")), monthColumn = m->FieldIndex(QStringLiteral("Flow_Month"));
    const int key = m->FieldIndex(QStringLiteral("List_No"));
    for (int r = 0; r < dxDBGrid1->RecordCount(); ++r)
        if (monthOf(m->Text(r, year) + QLatin1Char('-') + m->Text(r, monthColumn)) == opened)
            return dxDBGrid1->LocateRow(QStringLiteral("List_No"), m->RawText(r, key));
}

void TMateFlowQry_F::DeleteMonth() {
    if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QStringLiteral("XK"))) return;
    // Taken before the question, so the month named in the message is the month deleted.
    const QString month = FocusedDocument();
    if (AskYesNo(QStringLiteral("确实要删除流向单吗？\r\n年月为 ") + month + QStringLiteral(" 的记录都将被删除")) != IDYES) return;
    try {
        DeleteFlowMonth(monthOf(month));
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        // After a failure the grid keeps its rows, as the refresh below is skipped.
        return;
    }
    // Runs the same query again with its own conditions, so the user's filter survives and the
    // deleted month's rows drop out.
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    UpdateActions();
}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TMateFlowQry_F"), [](const WindowRole&) -> QWidget* { return new TMateFlowQry_F; });
    // Returns false when the text is no month or the window cannot open it, and true once the
    // window has been shown and closed, whether or not anything was saved. What changed is passed
    // on separately, through DataChanged.
    RegisterReopener(QStringLiteral("ReopenMateFlow"), [](const ReopenRequest& r) {
        const QDate month = monthOf(r.documentNo);
        if (!month.isValid()) return false;
        TMateFlow_F w;
        if (!w.OpenMonth(month, r.mode)) return false;
        FitReopenedWindow(&w, ReopenedFit::WidthOnly);
        w.setWindowModality(Qt::ApplicationModal);
        w.exec();
        // Copied after exec returns, while the window still exists; it is a local object and ends
        // with this call.
        DBVarObj->DataChanged = w.DataChanged;
        return true;
    });
    return true;
}();
}  // namespace
