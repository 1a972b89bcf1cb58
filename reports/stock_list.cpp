// The stock quantity list: its rows from the stock batches, its head, paging and total, then
// the preview of the layout.
#include "reports/stock_list.h"

#include "common/message_boxes.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/stock_list_layout.h"
#include "platform/dialog_host.h"
#include "printing/bill_frame.h"
#include "reports/report_sql.h"
#include "core/command_registry.h"
#include "reports/report_services.h"
#include "shell/shell_services.h"

#include <QSqlQuery>

// Builds a two-level select: the inner one filters and sums the batches, the outer one adds the
// names, drops the service items and sorts. Both arguments go into the text as they are, so values
// in them must already be quoted, and the filter must use the aliases a, b, c, e and f of the
// inner select.
QString StockListSql(const QString& filter, const QString& having) {
    QString substr;
    // Fills substr with the arguments for the first two characters of the goods code. They name
    // the alias s, so they fit only the outer select.
    DBVarObj->SqlSubstrArgs(QStringLiteral("s.Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
    // The stock is summed per unit, warehouse and goods first and the names joined to the sums:
    // grouping the batches by the three keys alone is what keeps a long list quick.  The
    // tables the filter names are joined where it applies.
    const bool goods = UsesAlias(filter, QStringLiteral("b")) || UsesAlias(filter, QStringLiteral("c")) ||
                       UsesAlias(filter, QStringLiteral("e"));
    // The class and the unit are reached through the goods card, so a filter on any of the three
    // brings in the whole chain. A join here must match at most one row a batch; a second match
    // would count the batch twice in the sums.
    const QString goodsJoins = QStringLiteral(" left join aMaterial b on a.Material_ID=b.Material_ID "
                                              " left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID "
                                              " left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit ");
    // The warehouse is matched by unit as well as code, since a code used in two units would
    // otherwise double its batches.
    const QString storeJoin = QStringLiteral(" left join aStorePos f on f.StorePos_ID = a.StorePos_ID and a.ComUnit_ID=f.ComUnit_ID ");
    const QString sums = QStringLiteral("select a.ComUnit_ID,a.StorePos_ID,a.Material_ID,sum(a.In_Num-a.Out_Num) as Remain_Num "
                                        "from aAuditor a ") +
                         (goods ? goodsJoins : QString()) + (UsesAlias(filter, QStringLiteral("f")) ? storeJoin : QString()) +
                         QStringLiteral(" where 1=1 ") + filter + QStringLiteral(" group by a.ComUnit_ID,a.StorePos_ID,a.Material_ID ") +
                         having;
    return QStringLiteral("select s.ComUnit_ID,s.StorePos_ID,f.StorePos_Name,s.Material_ID,b.SelfDef_No,b.Material_Name,"
                          "b.Material_BigType,c.MaterialBigType_Name,e.MaterialUnit_Name,b.Material_Pattern,b.Create_Addr,"
                          "s.Remain_Num from (") +
           sums +
           QStringLiteral(") s left join aMaterial b on s.Material_ID=b.Material_ID "
                          " left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID "
                          " left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit "
                          " left join aStorePos f on f.StorePos_ID = s.StorePos_ID and s.ComUnit_ID=f.ComUnit_ID "
                          " where substring(") +
           substr + QStringLiteral(")<>'FW' order by s.ComUnit_ID,s.StorePos_ID,s.Material_ID ");
}

// Each early way out hides the progress first, so no bar is left standing behind a message or
// after a silent return.
void PrintStockNumTable(const QString& storeName, const QString& maker, const QString& date, const QString& filter,
                                const QString& having, char emptyMessage, bool selfNo) {
    if (!DBVarObj->CheckPower(QStringLiteral("EC"))) {
        HideProgress();
        return;
    }
    StepProgress(20);
    TBillLayout layout(TRptStat5_F::QuickRepSaveMemoNum(), SysPara.GoodsTitle);
    layout.setText(QStringLiteral("lComName2"), QStringLiteral("单位名称：") + DBVarObj->CurComUnitName);
    layout.setText(QStringLiteral("lRptMan2"), QStringLiteral("制表人：") + maker);
    layout.setText(QStringLiteral("lRptDate2"), QStringLiteral("制表日期：") + date);
    layout.setText(QStringLiteral("lStorePos_Name"),
                   storeName.trimmed().isEmpty() ? QStringLiteral("所有仓库") : QStringLiteral("仓库：") + storeName);
    // Only audited stock-in batches count where stock-in needs an audit.
    const QString where = filter + (SysPara.Need_InAudit.on() ? QStringLiteral(" and a.Audit_State='V' ") : QString());
    // Kept in a variable because the error report below shows the statement together with the
    // message.
    const QString sql = StockListSql(where, having);
    try {
        // The rows are copied into the layout inside the try block, where the query lives; after
        // it only layout.rows is used.
        QSqlQuery q = SqlExec(MainDatabase(), sql);
        layout.rows.fill(q);
    } catch (const SqlError& e) {
        HideProgress();
        ReportSqlError(sql, QStringLiteral("  ") + e.message);
        return;
    }
    StepProgress(30);
    const int n = layout.rows.count();
    // An empty list prints nothing, and says so only when the caller passed 'Y'; any other
    // character makes it return quietly.
    if (n == 0) {
        HideProgress();
        if (emptyMessage == 'Y') ShowInfo(QStringLiteral("没有满足条件的记录！"));
        return;
    }
    // The question comes up only when the caller did not already choose the self-defined numbers
    // and the option for them is on. Any answer but yes keeps the ordinary codes.
    if (!selfNo && SysPara.SelfDef.on())
        selfNo = AskYesNo(SysPara.GoodsTitle + QStringLiteral("编号显示为自设编号吗？")) == IDYES;
    if (selfNo) {
        layout.setText(QStringLiteral("lMaterial_IDMTitle"), QStringLiteral("编  号"));
        layout.options << QString::fromLatin1(TRptStat5_F::ShowSelfNo);
    }
    layout.RowsPerPage = 17;
    // Rounds up to whole pages: 40 rows give (40 + 16) / 17 = 3 pages.
    layout.PageCount = (n + layout.RowsPerPage - 1) / layout.RowsPerPage;
    // Blank rows that fill the last page: 40 rows leave 6 on it, so 17 - 6 = 11 are added. With 34
    // rows the remainder is 0 and the result would be a whole blank page of 17, which the next
    // line turns into 0.
    layout.FillRows = layout.RowsPerPage - n % layout.RowsPerPage;
    if (layout.FillRows == layout.RowsPerPage) layout.FillRows = 0;
    layout.report.rowsPerPage = layout.RowsPerPage;
    TRptStat5_F::SumSaveMemoNumPages(layout);
    OutputBill(layout);
}

namespace {
// The stock-on-hand query prints its list by name.
const bool registered = [] {
    // The constant exists for its initializer, which registers the command while the program's
    // static objects are set up. A function type carries no default arguments, so a caller by name
    // passes all seven.
    RegisterCommand<void(const QString&, const QString&, const QString&, const QString&, const QString&, char, bool)>(
        QStringLiteral("PrintStockNumTable"), [](const QString& storeName, const QString& maker, const QString& date, const QString& filter, const QString& having,
                                                 char emptyMessage, bool selfNo) {
            PrintStockNumTable(storeName, maker, date, filter, having, emptyMessage, selfNo);
        });
    return true;
}();
}  // namespace
