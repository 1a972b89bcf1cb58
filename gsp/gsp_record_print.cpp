// The GSP sheet builder: the sheet's rows into its layout with the head and foot texts, the
// acceptance names, the totals (amounts masked without the price right) and the page count.
#include "gsp/gsp_record_print.h"

#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "gsp/gsp_record_grids.h"
#include "gsp/gsp_record_layouts.h"
#include "platform/dialog_host.h"
#include "printing/bill_frame.h"
#include "shell/shell_services.h"

#include <QSqlQuery>

namespace {
void setIf(TBillLayout& l, const char* name, const QString& text) {
    if (TReportItem* i = l.item(QString::fromLatin1(name))) i->text = text;
}

// The band after the last row holds only `text` (nothing when empty).
void replaceSummary(TBillLayout& l, const QString& text) {
    TReportBand* band = l.report.band(TBandKind::Summary);
    if (!band) return;
    band->items.clear();
    if (text.isEmpty()) {
        band->height = 0;
        return;
    }
    const auto& s = l.spec();
    TReportItem item;
    item.name = QStringLiteral("lSummaryText");
    item.text = text;
    item.top = 1.5 * kPixelsPerMm;
    item.width = (s.widthMm - s.left - s.right) * kPixelsPerMm;
    item.height = band->height - item.top;
    item.size = s.fontSize;
    band->add(item);
}

// Who accepted, kept or checked: the first row's name when the parameter shows it, else what
// the launcher says (the acceptance man) or nothing.
QString firstRowName(const TBillLayout& l, const char* field, bool shown, const QString& otherwise) {
    return shown && l.rows.count() > 0 ? l.rows.text(0, QString::fromLatin1(field)) : otherwise;
}

void fillNames(TBillLayout& l, int sheet, const TGspRecordRequest& r) {
    QString checker = r.acceptMan;
    switch (sheet) {
    case 2:
    case 6:
        if (SysPara.ViewChkMan.on()) l.options << QString::fromLatin1(kGspRowChecker);
        break;
    case 3:
    case 4:
    case 5: checker = firstRowName(l, "Chk_Man", SysPara.ViewChkMan.on(), r.acceptMan); break;
    case 12: checker = firstRowName(l, "Keep_Man", SysPara.ViewKeepMan.on(), QString()); break;
    case 13: checker = firstRowName(l, "Chk_Man", SysPara.ViewChkMan.on(), QString()); break;
    default: break;
    }
    l.lookups.insert(QString::fromLatin1(GspLayoutKey::Checker), checker);
    l.lookups.insert(QString::fromLatin1(GspLayoutKey::Buyer), r.acceptMan);
    l.lookups.insert(QString::fromLatin1(GspLayoutKey::FitCert), r.fitCert);
}

void fillHead(TBillLayout& l, int sheet, bool wrapped, const TGspRecordRequest& r) {
    const QString unit = DBVarObj->CurComUnitName;
    const QString name = GspSheetName(sheet, SysPara.GoodsTitle);
    const QString title = l.at(QString::fromLatin1(l.spec().titleName)).text;
    setIf(l, kGspComName, QStringLiteral("单位名称：") + unit);
    setIf(l, kGspDate, r.dateText);
    setIf(l, kGspInWareNo, QStringLiteral("入库单号：") + (r.filter.inWareNo.trimmed().isEmpty() ? QStringLiteral(" ") : r.filter.inWareNo.trimmed()));
    setIf(l, kGspRptMan, QStringLiteral("制表人：") + r.rptMan);
    setIf(l, kGspRptDate, QStringLiteral("制表日期：") + r.rptDate);
    QString shownTitle = title;
    if (sheet == 2) shownTitle = r.title.trimmed().isEmpty() ? name : r.title;
    if (sheet == 9 || sheet == 14) shownTitle = unit + name;
    l.setText(QString::fromLatin1(l.spec().titleName), shownTitle);
    l.report.title = shownTitle;
    if (sheet == 8) {
        setIf(l, kGspComName, unit);
        l.report.title = unit + title;
    }
    if (sheet == 2 && wrapped) setIf(l, kGspComName, QString());
}

// The columns a sheet totals after its last row: quantity, then amount (none, one or both).
QStringList totalledColumns(const TBillLayout& l) {
    QStringList columns;
    for (const auto& sum : l.spec().sums) columns << QString::fromLatin1(sum.column).mid(1);
    return columns.mid(0, 2);
}

// The totals after the last row, as the statement summed them; amounts print "*" without the
// price right of the sheet.
void fillTotals(TBillLayout& l, int sheet, bool wrapped) {
    const QStringList columns = totalledColumns(l);
    if (columns.isEmpty()) return;
    const double qty = l.rows.value(0, QStringLiteral("Sum_") + columns[0]).toDouble();
    const bool qtyFormatted = sheet >= 2 && sheet <= 4;
    l.setText(QString::fromLatin1(kGspQtyTotal), qtyFormatted || wrapped ? FormatQty(qty) : DisplayText(qty));
    if (columns.size() < 2) return;
    const double amt = l.rows.value(0, QStringLiteral("Sum_") + columns[1]).toDouble();
    const bool allowed = wrapped || (sheet >= 10 ? CurOperator.P3 : CurOperator.P1);
    l.setText(QString::fromLatin1(kGspAmtTotal),
              !allowed ? QStringLiteral("*") : wrapped ? FormatAmt(amt) : FormatAmtSep(amt));
}

// The rows are read as the preview's pages need them: the first page shows before the rest of
// the period is read.
void printLayout(int sheet, const TGspRecordRequest& r) {
    const bool wrapped = (sheet == 2 || sheet == 6) && r.paper.trimmed() != QStringLiteral("A3");
    TBillLayout layout(GspRecordLayout(sheet, wrapped), SysPara.GoodsTitle);
    fillHead(layout, sheet, wrapped, r);
    const TGspStatement st = GspSheetPagedStatement(sheet, r.filter, DBVarObj->CurComUnitID, totalledColumns(layout));
    try {
        layout.rows.follow(SqlExec(MainDatabase(), st.sql, st.values), QStringLiteral("Rows_Count"), [sql = st.sql](const QString& error) {
            ReportSqlError(sql, QStringLiteral("  ") + error);
        });
    } catch (const SqlError& e) {
        HideProgress();
        ReportSqlError(st.sql, QStringLiteral("  ") + e.message);
        return;
    }
    StepProgress(30);
    const int n = layout.rows.count();
    if (n == 0) {
        HideProgress();
        ShowInfo(QStringLiteral("没有满足条件的记录！"));
        return;
    }
    fillNames(layout, sheet, r);
    fillTotals(layout, sheet, wrapped);
    if (sheet == 8) replaceSummary(layout, QStringLiteral("采购意见：                              质量负责人意见：                              业务负责人意见："));
    if (sheet == 9 || sheet == 14) replaceSummary(layout, QString());
    if (sheet == 2 && wrapped) {
        // The wrapped purchase acceptance ends with the buyer's signature and has no page footer.
        replaceSummary(layout, QStringLiteral("采购员："));
        if (TReportBand* footer = layout.report.band(TBandKind::PageFooter)) {
            for (auto& item : footer->items) item->moveOff();
            footer->height = 0;
        }
    }
    // Rows of fixed height: the page count is known before the pages are laid out.
    const double room = (layout.report.pageSizeMm().height() - layout.report.marginTop - layout.report.marginBottom) * kPixelsPerMm -
                        layout.bandHeight(TBandKind::PageHeader) - layout.bandHeight(TBandKind::PageFooter);
    layout.report.rowsPerPage = std::max(1, int(room / layout.detailHeight()));
    layout.RowsPerPage = layout.report.rowsPerPage;
    layout.PageCount = layout.report.pagesFor(n);
    HideProgress();
    OutputBill(layout);
}
}  // namespace

void PrintGspRecord(const TGspRecordRequest& r) {
    const int sheet = GspSheetNumber(r.sheetName, SysPara.GoodsTitle);
    if (sheet == 0) return;
    if (sheet == 2) {
        DBVarObj->WriteAParaHold(QStringLiteral("RptTitleGJYS"), r.title);
        DBVarObj->WriteAParaHold(QStringLiteral("FitCertGJYS"), r.fitCert);
    }
    const bool grid = GspSheetAsksExcel(sheet) && AskYesNo(QStringLiteral("以Excel格式进行预览和打印吗？")) == IDYES;
    if (grid)
        OpenGspRecordGrid(sheet, r);
    else
        printLayout(sheet, r);
}
