/*
 * Lays out a custom report and shows it in a modal preview window, offered to the rest of the
 * program as a command called by name. The command first turns the report into a page store,
 * either with the page count worked out beforehand or in a full run that reports progress, then
 * moves the store into the window. The window adapts the general preview: it hides some buttons,
 * fits the page width when first shown, and checks and confirms a page range before handing those
 * pages to the shared printing step.
 */
#include "printing/custom_preview.h"

#include "common/message_boxes.h"
#include "common/screen_fit.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/command_registry.h"
#include "core/mvars.h"
#include "layouts/engine/report.h"
#include "platform/dialog_host.h"
#include "platform/print_device.h"
#include "printing/bill_frame.h"
#include "shell/shell_services.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <cmath>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TQRSMPreRpt_F::TQRSMPreRpt_F(TPageStore store, const QString& fileName, QWidget* parent) : TPreview_F(std::move(store), parent) {
    setObjectName(QStringLiteral("QRSMPreRpt_F"));
    setWindowTitle(u("报表预览"));
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButtonF2, btnHelp, btnA4}) w->hide();
    ButtonExit->setText(u("关闭&X"));
    ButtonExit->setToolTip(u("ESC 关闭"));
    panels[3]->setText(QStringLiteral("  ") + fileName);
}

// The page's width is known only once the window has its size.
void TQRSMPreRpt_F::showEvent(QShowEvent* event) {
    TPreview_F::showEvent(event);
    // Show events come again, for instance after the window was hidden; the flag keeps a zoom
    // chosen since then from being reset.
    if (fitted_) return;
    fitted_ = true;
    FitWidth();
}

// Ends silently when the user declines or printing fails; the closing message appears only after
// PrintPages succeeds. An equal first and last page passes the check and prints that one page.
void TQRSMPreRpt_F::PrintRange() {
    if (eFirstPage->value() > eLastPage->value()) {
        ShowWarning(u("起始页码不能大于截至页码！"));
        eLastPage->setFocus();
        return;
    }
    if (AskYesNo(u("确实要打印吗？")) != IDYES) return;
    // The boxes count pages from 1 and the store from 0, so pages 2 to 4 are asked for as 1 to 3.
    if (!PrintPages(pages.range(eFirstPage->value() - 1, eLastPage->value() - 1))) return;
    ShowInfo(u("打印数据输出完毕，请准备好纸张以进行打印！"));
}

void TQRSMPreRpt_F::Save() { SaveAs(u("自定义报表(") + DateToYMD(MVars->LogDate) + ')'); }

namespace {
// A report of rows of one height counts its pages before the run: its first page shows at once.
void previewCustom(TReport& report, const QString& fileName) {
    // The count is worked out from the number of rows alone, so a title band, groups, or a first
    // page without header or last page without footer rule it out. The test of report.rows also
    // guards the count() call below.
    const bool counted = !report.band(TBandKind::Title) && report.groupField.isEmpty() && report.rows && report.firstPageHeader &&
                         report.lastPageFooter;
    // Only the uncounted run reports progress; HideProgress follows in both cases.
    TPageStore pages = counted ? report.runAsViewed(report.pagesFor(report.rows->count()))
                               : report.run([](int percent) { SetProgress(percent); });
    HideProgress();
    TQRSMPreRpt_F w(std::move(pages), fileName, QApplication::activeWindow());
    w.ReportName = report.name;
    FillScreen(&w);
    w.lPaperSize->setText(' ' + PaperShownName(report.paperCode));
    const QSizeF mm = report.pageSizeMm();
    w.lPaper->setText(QStringLiteral(" %1×%2mm").arg(std::lround(mm.width())).arg(std::lround(mm.height())) +
                      (report.landscape ? u(" 横向") : u(" 纵向")));
    // Called once the pages and paper labels are in place and before exec(), which blocks until
    // the window closes.
    w.PageAvailable();
    w.exec();
}

const bool registered = [] {
    RegisterCommand<void(TReport&, const QString&)>(QStringLiteral("PreviewCustomReport"), previewCustom);
    return true;
}();
}  // namespace
