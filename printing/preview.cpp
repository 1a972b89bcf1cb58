// The preview window and the two preview entries.
#include "printing/preview.h"
#include "printing/vat_prints.h"

#include "common/document_buttons.h"
#include "common/excel_export.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/screen_fit.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/prn_infor.h"
#include "layouts/engine/report.h"
#include "platform/machine.h"
#include "platform/print_device.h"
#include "platform/whole_file.h"
#include "printing/bill_frame.h"
#include "shell/main_window.h"
#include "core/command_registry.h"
#include "shell/shell_services.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <map>
#include <memory>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Rows of a page's texts: texts whose tops lie within a millimetre share a row, left to right.
std::vector<std::vector<const TPageOp*>> textRows(const TPage& page) {
    // The key is the top rounded to a whole millimetre, so tops of 9.6 and 10.4 share row 10,
    // while 10.4 and 10.6 fall into rows 10 and 11. The map's order gives the rows from top to
    // bottom.
    std::map<long, std::vector<const TPageOp*>> rows;
    for (const TPageOp& op : page.ops)
        if (op.kind == TPageOp::Text) rows[std::lround(op.rect.top())].push_back(&op);
    // The rows hold pointers into `page.ops`, so the page must stay alive and unchanged while they
    // are in use.
    std::vector<std::vector<const TPageOp*>> out;
    for (auto& [top, ops] : rows) {
        std::sort(ops.begin(), ops.end(), [](const TPageOp* a, const TPageOp* b) { return a->rect.left() < b->rect.left(); });
        out.push_back(ops);
    }
    return out;
}

// Gives whole millimetres: 2.5 becomes "2" and 3.5 becomes "4". A size that rounds to zero, such
// as 0.5, gives an empty text.
QString mmText(double mm) {
    const double r = std::nearbyint(mm);   // halves to the even number
    return r == 0 ? QString() : QString::number(qint64(r));
}
}  // namespace

// The view borrows the store and never owns it. The store must keep its address as long as the
// view lives; its contents may be replaced.
TPageView::TPageView(const TPageStore* pages, QWidget* parent) : QWidget(parent), pages_(pages) {
    setObjectName(QStringLiteral("QRPreview1"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(u("报表预览"));
    refit();
}

// At zoom 100 on a 96 dpi screen this is 96 / 25.4, about 3.78 dots per millimetre. The horizontal
// resolution serves both axes, so a page keeps its proportions.
double TPageView::dotsPerMm() const { return zoom / 100.0 * logicalDpiX() / 25.4; }

// Sizes the widget to the current page at the current zoom. It has to run after every change of
// `page` or `zoom`, because the scroll area takes its range from this size.
void TPageView::refit() {
    // A page count still to come is not waited for: the pages laid out are there.
    const int count = pages_->countKnown() ? pages_->pageCount() : int(pages_->pages.size());
    if (count == 0) return;
    // The clamp only picks the page whose size is used; `page` itself is left as it is.
    const TPage* shown = pages_->page(std::clamp(page, 1, count) - 1);
    if (!shown) return;
    const QSizeF mm = shown->sizeMm;
    // The extra dot makes up for the cut fraction: 210 mm at 96 dpi is 793.7 dots, which gives a
    // width of 794.
    resize(int(mm.width() * dotsPerMm()) + 1, int(mm.height() * dotsPerMm()) + 1);
    // A page of the same size does not change the widget's size, so the repaint is asked for
    // explicitly.
    update();
}

void TPageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The view counts pages from 1 and the store from 0.
    pages_->drawPage(p, page - 1, dotsPerMm());
}

// The view only reports the mouse, in its own coordinates; the window decides about zooming and
// scrolling.
void TPageView::mousePressEvent(QMouseEvent* e) { emit pressed(e->pos(), e->button()); }
void TPageView::mouseMoveEvent(QMouseEvent* e) { emit dragged(e->pos()); }
void TPageView::mouseReleaseEvent(QMouseEvent*) { emit released(); }
void TPageView::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

TPreview_F::TPreview_F(TPageStore store, QWidget* parent) : QDialog(parent), pages(std::move(store)) {
    setObjectName(QStringLiteral("Preview_F"));
    setWindowTitle(u("预览"));
    resize(816, 564);
    auto* root = new QVBoxLayout(this);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(2, 2, 2, 2);
    auto button = [&](const char* text, const char* hint) {
        auto* b = new QToolButton(bar);
        b->setText(u(text));
        b->setToolTip(u(hint));
        b->setAutoRaise(true);
        // Without focus on the buttons, a click leaves the keyboard where it was, and the function
        // keys keep reaching HandleKey.
        b->setFocusPolicy(Qt::NoFocus);
        tools->addWidget(b);
        return b;
    };
    SpeedButtonF10 = button("满屏", "F10  满屏显示");
    SpeedButtonF9 = button("原始", "F9  原始大小");
    btnPageWidth = button("页宽", "F8  按页宽显示");
    SpeedButtonAdd = button("+", "+  放大");
    SpeedButtonSub = button("-", "-  缩小");
    btnFirst = button("|<", "");
    SpeedButton6 = button("<", "");
    SpeedButton7 = button(">", "");
    SpeedButton5 = button(">|", "");
    tools->addWidget(new QLabel(u("转到"), bar));
    ePageNo = new QLineEdit(bar);
    ePageNo->setMaxLength(4);
    ePageNo->setFixedWidth(40);
    ePageNo->setToolTip(u("输入数字后回车，就会转到相应的页。"));
    tools->addWidget(ePageNo);
    tools->addWidget(new QLabel(u("页"), bar));
    sbSave = button("保存", "F3  保存");
    SpeedButtonF2 = button("打开", "F2  打开");
    SpeedButtonF5 = button("设置", "F5  打印机设置");
    SpeedButtonF4 = button("打印", "F4  打印");
    btnHelp = button("帮助", "帮助");
    tools->addWidget(new QLabel(u("页码范围"), bar));
    eFirstPage = new QSpinBox(bar);
    eLastPage = new QSpinBox(bar);
    // The upper limit holds only until SetPrintRange narrows both boxes to the pages there are.
    for (QSpinBox* s : {eFirstPage, eLastPage}) s->setRange(1, 10000), s->setValue(1);
    tools->addWidget(eFirstPage);
    tools->addWidget(new QLabel(QStringLiteral("-"), bar));
    tools->addWidget(eLastPage);
    lPaperSize = new QLabel(QStringLiteral("A4"), bar);
    lPaper = new QLabel(u("纸宽"), bar);
    for (QLabel* l : {lPaperSize, lPaper}) l->setStyleSheet(QStringLiteral("color: blue")), tools->addWidget(l);
    btnA4 = new QPushButton(u("A4打印&A"), bar);
    ButtonExit = new QPushButton(u("返回&X"), bar);
    ButtonExit->setToolTip(u("ESC 返回"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter would then press
    // it.
    for (QPushButton* b : {btnA4, ButtonExit}) b->setAutoDefault(false), b->setFocusPolicy(Qt::NoFocus), tools->addWidget(b);
    tools->addStretch(1);
    LetButtonsNarrow(bar);
    root->addWidget(bar);

    scroll = new QScrollArea(this);
    scroll->setBackgroundRole(QPalette::Dark);
    // The view gets the address of the member `pages`, not of the constructor's argument, so Open
    // can later move another document into the same store.
    QRPreview1 = new TPageView(&pages, scroll);
    scroll->setWidget(QRPreview1);
    root->addWidget(scroll, 1);
    StatusBar1 = new QStatusBar(this);
    const int widths[] = {90, 140, 280, 300};
    for (int i = 0; i < 4; ++i) {
        panels[i] = new QLabel(StatusBar1);
        panels[i]->setMinimumWidth(widths[i]);
        if (i == 1 || i == 2) panels[i]->setAlignment(Qt::AlignCenter);
        StatusBar1->addWidget(panels[i]);
    }
    panels[2]->setText(u("边距"));
    panels[3]->setText(u("Page Up:向前 Page Down:向后 Home:最前 End:最后"));
    root->addWidget(StatusBar1);

    connect(SpeedButtonF10, &QToolButton::clicked, this, &TPreview_F::FitPage);
    connect(SpeedButtonF9, &QToolButton::clicked, this, [this] { Zoom(100); });
    connect(btnPageWidth, &QToolButton::clicked, this, &TPreview_F::FitWidth);
    connect(SpeedButtonAdd, &QToolButton::clicked, this, &TPreview_F::ZoomIn);
    // Zoom ignores values out of range, so the step needs no check here; in the same way GoToPage
    // refuses numbers outside the document.
    connect(SpeedButtonSub, &QToolButton::clicked, this, [this] { Zoom(QRPreview1->zoom - 10); });
    connect(btnFirst, &QToolButton::clicked, this, [this] { GoToPage(1); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { GoToPage(QRPreview1->page - 1); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { GoToPage(QRPreview1->page + 1); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { GoToPage(pages.pageCount()); });
    connect(sbSave, &QToolButton::clicked, this, &TPreview_F::Save);
    connect(SpeedButtonF2, &QToolButton::clicked, this, &TPreview_F::Open);
    connect(SpeedButtonF5, &QToolButton::clicked, this, &TPreview_F::PrinterSetup);
    connect(SpeedButtonF4, &QToolButton::clicked, this, &TPreview_F::PrintRange);
    connect(btnHelp, &QToolButton::clicked, this, &TPreview_F::ShowHelp);
    connect(btnA4, &QPushButton::clicked, this, &TPreview_F::A4Reprint);
    connect(ButtonExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(QRPreview1, &TPageView::pressed, this, [this](QPoint at, Qt::MouseButton b) {
        // The press point serves two purposes: it anchors a drag, and ZoomIn scrolls by it.
        DownX = at.x(), DownY = at.y(), Dragging = true;
        if (b == Qt::RightButton) Zoom(QRPreview1->zoom - 10);
    });
    // DownX and DownY stay fixed during a drag because scrolling moves the view under the pointer.
    // Pressed at x 100 and dragged to 130, the bar goes back by 30, the page moves 30 to the
    // right, and the pointer is over x 100 of the view again.
    connect(QRPreview1, &TPageView::dragged, this, [this](QPoint at) {
        if (!Dragging) return;
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->value() - (at.x() - DownX));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() - (at.y() - DownY));
    });
    connect(QRPreview1, &TPageView::released, this, [this] { Dragging = false; });
    connect(QRPreview1, &TPageView::doubleClicked, this, &TPreview_F::ZoomIn);
    ePageNo->installEventFilter(this);
    PrepareForm(this);
}

// Besides showing the position, this moves the print range: its first page becomes the page shown,
// and the last page is raised if it would lie before it. Going to page 4 with a range of 1 to 2
// leaves 4 to 4.
void TPreview_F::ShowPageNo(int panel, int page) {
    // A count that has just become known must widen the range first, or the old maximum would cut
    // the page number set below.
    if (!CountShown && pages.countKnown()) PageCountCame();
    const QString count = pages.countKnown() ? QString::number(pages.pageCount()) : u("…");
    panels[panel]->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(count));
    eFirstPage->setValue(page);
    if (eLastPage->value() < eFirstPage->value()) eLastPage->setValue(eFirstPage->value());
}

void TPreview_F::GoToPage(int page) {
    // While the page count is still to come a page is there when it can be laid out.
    if (page >= 1 && (pages.countKnown() ? page <= pages.pageCount() : pages.page(page - 1) != nullptr)) {
        // A page still to be laid out is laid out now; a run that ends short of the count it
        // was given stops at its last page.
        QRPreview1->page = pages.page(page - 1) ? page : std::max(1, pages.pageCount());
        // A lost page still becomes the current one; the message is shown each time it is gone to.
        QRPreview1->refit();
        if (const TPage* shown = pages.page(QRPreview1->page - 1); shown && shown->lost) ShowError(LostPageMessage(QRPreview1->page - 1));
    }
    // This also runs when the number was refused, so the status line and the range always follow
    // the page that is really shown.
    ShowPageNo(1, QRPreview1->page);
}

// A replaceable function: PageAvailable calls whatever is set here to ask whether the printer
// takes the first page's paper.
bool (*TPreview_F::PrinterTakesPaper)(const QSizeF&) = DefaultPrinterTakesPaper;

// Sets the window up for the document now in `pages`, both for a new preview and after Open. Clear
// MarginsShown beforehand to have the margins and the paper check done again.
void TPreview_F::PageAvailable() {
    // Set before ShowPageNo, which would otherwise treat a known count as newly arrived.
    CountShown = pages.countKnown();
    ShowPageNo(1, QRPreview1->page);
    Zoom(100);
    // The limits come before GoToPage, which writes page 1 into the first box and leaves the last
    // box at the full count.
    SetPrintRange();
    GoToPage(1);
    if (!MarginsShown) {
        MarginsShown = true;
        // The 'g' format drops trailing zeros: 5.0 shows as "5" and 12.5 as "12.5".
        auto n = [](double v) { return QString::number(v, 'g', 10); };
        panels[2]->setText(u("边距 上:") + n(pages.marginTop) + u("mm 下:") + n(pages.marginBottom) + u("mm 左:") + n(pages.marginLeft) +
                           u("mm 右:") + n(pages.marginRight) + QStringLiteral("mm"));
        const TPage* first = pages.page(0);
        if (first && !PrinterTakesPaper(first->sizeMm))
            ShowInfo(u("报表显示不完整，请安装一个宽行打印机的驱动（如Epson LQ－1600K），\r\n"
                              "并将该宽行打印机设为默认打印机，然后重新启动本程序。"));
    }
    if (!CountShown) ShowPageCountWhenKnown();
}

// Takes over a count that arrived after the window was set up. The flag keeps this to one time per
// document, since SetPrintRange overwrites a last page the operator has typed.
void TPreview_F::PageCountCame() {
    CountShown = true;
    SetPrintRange();
}

// While the count is unknown the range covers the pages laid out so far. It is at least 1, so the
// boxes stay valid for an empty document.
void TPreview_F::SetPrintRange() {
    const int count = std::max(1, pages.countKnown() ? pages.pageCount() : int(pages.pages.size()));
    eFirstPage->setMaximum(count);
    eLastPage->setMaximum(count);
    eLastPage->setValue(count);
}

void TPreview_F::ShowPageCountWhenKnown() {
    // The timer is a child of the window, so closing the window ends the polling.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (!pages.countKnown()) return;
        poll->deleteLater();
        // ShowPageNo notices the new count itself and calls PageCountCame if PrintRange has not
        // done so already.
        ShowPageNo(1, QRPreview1->page);
        QRPreview1->update();
    });
    poll->start(50);
}

// Sets the zoom in percent; outside 2 to 2000 the old zoom stays. At 10 percent a further step
// down asks for 0 and changes nothing.
void TPreview_F::Zoom(int percent) {
    if (percent < 2 || percent > 2000) return;
    QRPreview1->zoom = percent;
    QRPreview1->refit();
}

// Zooms first, so that the bars already have their new range, and then scrolls by the last press
// point: pressed at (100, 50), the bars move on by 100 and 150. Called from a button or key, it
// uses the point of the last press on the page.
void TPreview_F::ZoomIn() {
    Zoom(QRPreview1->zoom + 10);
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->value() + DownX);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + 3 * DownY);
}

// The smaller of the two ratios lets the whole page fit. For A4 at 96 dpi in a viewport of 800 by
// 500, width gives 1.008 and height 0.445, so the zoom becomes 44; cutting the fraction keeps the
// page within the room.
void TPreview_F::FitPage() {
    const TPage* shown = pages.page(QRPreview1->page - 1);
    if (!shown) return;
    const QSizeF mm = shown->sizeMm;
    const QSize room = scroll->viewport()->size();
    const double perMm = QRPreview1->logicalDpiX() / 25.4;
    Zoom(int(std::min(room.width() / (mm.width() * perMm), room.height() / (mm.height() * perMm)) * 100));
}

// Only the width counts here, so a tall page may still need vertical scrolling.
void TPreview_F::FitWidth() {
    const TPage* shown = pages.page(QRPreview1->page - 1);
    if (!shown) return;
    const QSizeF mm = shown->sizeMm;
    Zoom(int(scroll->viewport()->width() / (mm.width() * QRPreview1->logicalDpiX() / 25.4) * 100));
}

// The window title selects the stamp. Open replaces the title, so a loaded file matches neither of
// these.
void TPreview_F::CountInvoiceList() {
    if (windowTitle() == u("发票清单")) StampInvoiceListNo(pages);
    if (windowTitle() == u("门诊收费专用收据(套打)")) StampFeeReceiptNo(pages);
}

void TPreview_F::PrintRange() {
    // A page count still to come is waited for: the range then takes every page.
    if (!CountShown) {
        pages.pageCount();
        PageCountCame();
    }
    if (eFirstPage->value() > eLastPage->value()) {
        ShowWarning(u("起始页码不能大于截至页码！"));
        eLastPage->setFocus();
        return;
    }
    // The stamps go on before the range is taken, so that the printed pages carry them.
    CountInvoiceList();
    // The boxes count from 1 and the store from 0, both ends included: pages 2 to 4 become 1 to 3.
    const TPageStore range = pages.range(eFirstPage->value() - 1, eLastPage->value() - 1);
    KeepBillPages(range);
    PrintPages(range);
    // Stamping may have changed the page on view, so it is drawn again.
    QRPreview1->update();
}

void TPreview_F::PrinterSetup() {
    // The first page's size sets the paper; with no pages at all it is 210 by 297 mm.
    const QPageSize size(pages.pageCount() ? pages.pages.front().sizeMm : QSizeF(210, 297), QPageSize::Millimeter);
    std::unique_ptr<QPrinter> printer = NewDefaultPrinter(size, QPageLayout::Portrait);
    if (!printer || !RunPrinterSetup(*printer, this)) ShowInfo(u("请先设置默认打印机"));
}

void TPreview_F::Save() { SaveAs(windowTitle() + '(' + DateToYMD(MVars->LogDate) + ')'); }

namespace {
// The file kinds of the save dialog, numbered as SaveTo takes them.
struct TSaveKind {
    int filter;
    const char* caption;
    const char* ending;
};
const TSaveKind kSaveKinds[] = {
    {1, "Excel文件(*.xlsx)", "xlsx"}, {2, "QRP文件(*.QRP)", "QRP"}, {3, "文本文件(*.Txt)", "Txt"}, {4, "网页文件(*.htm)", "htm"}};
}  // namespace

void TPreview_F::SaveAs(const QString& proposed) {
    // The stock-check list and the wrapped GSP tables are kept as page files only.
    const bool pagesOnly = ReportName == QLatin1String("QuickRepCheck") || ReportName == QLatin1String("QuickRepys_Wrap");
    std::vector<const TSaveKind*> kinds;
    QStringList captions;
    // Kinds and captions grow together, so one index fits both lists even when only the page file
    // is offered.
    for (const TSaveKind& k : kSaveKinds)
        if (!pagesOnly || k.filter == 2) kinds.push_back(&k), captions << QString::fromUtf8(k.caption);
    QFileDialog dlg(this, u("保存"), AppSetup.WorkPath, captions.join(QStringLiteral(";;")));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.selectFile(proposed);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    // A filter text that is not found gives -1, which is raised to 0 and so takes the first kind
    // offered.
    const TSaveKind& kind = *kinds[size_t(std::max<qsizetype>(0, captions.indexOf(dlg.selectedNameFilter())))];
    QString file = dlg.selectedFiles().first();
    const QString ending = '.' + QString::fromLatin1(kind.ending);
    // The ending is compared without regard to case: "list.XLSX" stays as it is, while "list.v1"
    // becomes "list.v1.xlsx".
    if (!file.endsWith(ending, Qt::CaseInsensitive)) file += ending;
    if (SaveTo(file, kind.filter)) ShowInfo(u("文件保存完毕！"));
}

// Writes the document in the kind given by `filter`, numbered as in kSaveKinds, and shows any
// error itself. Kind 2 stores the pages; the others keep only texts, arranged by textRows.
bool TPreview_F::SaveTo(const QString& fileName, int filter) {
    // Every kind needs the whole document, so pages not yet viewed are laid out first.
    pages.layOutAll();
    QString error;
    if (filter == 2) {
        if (pages.save(fileName, &error)) return true;
        ShowError(u("文件保存失败：") + error);
        return false;
    }
    // Exports hold every page's texts: none is written when a page cannot be read back.
    if (const int lost = pages.firstLostPage(0, pages.pageCount() - 1); lost >= 0) {
        ShowError(u("文件保存失败：") + LostPageMessage(lost));
        return false;
    }
    if (filter == 1) {
        TSheetReport sheet;
        sheet.tableRow = 0;
        // Rows run on through all pages with one empty row after each: a first page of three rows
        // fills 1 to 3, and the next begins at 5. The column is a text's place within its row, not
        // its position on the paper.
        int row = 1;
        for (int i = 0; i < pages.pageCount(); ++i) {
            for (const auto& ops : textRows(*pages.page(i))) {
                int col = 1;
                for (const TPageOp* op : ops) sheet.texts << TSheetReport::Text{row, col++, op->text};
                ++row;
            }
            ++row;
        }
        if (!WriteSheetXlsx(sheet, fileName, &error)) ShowError(error);
        return QFile::exists(fileName);
    }
    // The whole output is built in memory and written in one go. Plain text has tabs between cells
    // and a form feed after each page; the web page has one table per page.
    QString text;
    QTextStream out(&text);
    const bool html = filter == 4;
    if (html) out << "<html><head><meta charset=\"utf-8\"><title>" << windowTitle().toHtmlEscaped() << "</title></head><body>\n";
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (html) out << "<table>\n";
        for (const auto& ops : textRows(*pages.page(i))) {
            QStringList cells;
            // Escaping keeps characters such as "<" in a text from being read as tags.
            for (const TPageOp* op : ops) cells << (html ? op->text.toHtmlEscaped() : op->text);
            out << (html ? "<tr><td>" + cells.join(QStringLiteral("</td><td>")) + "</td></tr>" : cells.join('\t')) << '\n';
        }
        out << (html ? "</table><hr>\n" : "\f\n");
    }
    if (html) out << "</body></html>\n";
    out.flush();
    const FileWriteResult written = WriteWholeFile(fileName, text.toUtf8());
    if (!written.ok) ShowError(u("文件保存失败：") + FileWriteWords(written));
    return written.ok;
}

void TPreview_F::Open() {
    const QString file = QFileDialog::getOpenFileName(this, QString(), AppSetup.WorkPath, u("页面文件(*.QRP)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (file.isEmpty()) return;
    QString error;
    // Loading into a store of its own leaves the present document untouched if the file cannot be
    // read.
    TPageStore loaded;
    if (!loaded.load(file, &error)) {
        ShowError(u("打开失败：") + error);
        return;
    }
    pages = std::move(loaded);
    setWindowTitle(u("打印：") + file);
    // Makes PageAvailable show the margins and check the paper for the loaded document.
    MarginsShown = false;
    PageAvailable();
}

void TPreview_F::ShowHelp() {
    if (BillTitle != DBVarObj->CurComUnitName + u("发货单")) return;
    ShowInfo(u("实价＝出库单价＝折后单价\r\n批价＝实价/0.94\r\n零售价＝批价×1.15\r\n金额＝数量×实价\r\n批价金额＝数量×批价\r\n"
                      "零售金额＝数量×零售价\r\n无税单价＝实价/1.17\r\n税额＝金额×0.17\r\n无税金额＝无税单价 ×数量\r\n"));
}

void TPreview_F::A4Reprint() {
    // Alt+A gets here without the button, so a preview that offers no A4 print is turned away here
    // too.
    if (btnA4->isHidden() || !A4Print) return;
    btnA4->setEnabled(false);
    // The same document again on A4, in a preview of its own that returns when it closes.
    A4Print();
    btnA4->setEnabled(true);
}

// Serves both the window and the page number box. True means the key is used up; false leaves it
// to the caller's normal handling.
bool TPreview_F::HandleKey(QKeyEvent* e) {
    // Plus and minus zoom only from the keypad; on the main keys they are passed on.
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_F10: FitPage(); return true;
    case Qt::Key_F9: Zoom(100); return true;
    case Qt::Key_F8: FitWidth(); return true;
    case Qt::Key_Plus:
        if (!keypad) return false;
        ZoomIn();
        return true;
    case Qt::Key_Minus:
        if (!keypad) return false;
        Zoom(QRPreview1->zoom - 10);
        return true;
    case Qt::Key_Home: GoToPage(1); return true;
    case Qt::Key_PageUp: GoToPage(QRPreview1->page - 1); return true;
    case Qt::Key_PageDown: GoToPage(QRPreview1->page + 1); return true;
    case Qt::Key_End: GoToPage(pages.pageCount()); return true;
    case Qt::Key_F3: Save(); return true;
    case Qt::Key_F2:
        // With the Open button hidden, its key is off as well.
        if (SpeedButtonF2->isHidden()) return false;
        Open();
        return true;
    case Qt::Key_F4: PrintRange(); return true;
    case Qt::Key_F5: PrinterSetup(); return true;
    case Qt::Key_A:
        if (!(e->modifiers() & Qt::AltModifier)) return false;
        A4Reprint();
        return true;
    default: return false;
    }
}

void TPreview_F::keyPressEvent(QKeyEvent* e) {
    // Keys not used here, such as Escape, get the dialog's own handling.
    if (!HandleKey(e)) QDialog::keyPressEvent(e);
}

// Sees the page number box's keys before the box does; returning true keeps a key from it.
bool TPreview_F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ePageNo && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // A typed page number; text that is no number leaves the page.
            bool ok = false;
            const int n = ePageNo->text().trimmed().toInt(&ok);
            if (ok) GoToPage(n);
            // Enter is used up even when the text is no number, so it does not travel on to the
            // dialog.
            return true;
        }
        // The window's keys come first, so Home and End change the page instead of moving the
        // cursor in the box.
        if (HandleKey(e)) return true;
        const QString t = e->text();
        // Backspace and Escape carry a control character as their text and would fail the digit
        // test below, so they are let through by name. Keys without text, such as the arrows, pass
        // too.
        if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Escape || t.isEmpty()) return false;
        return !(t.at(0) >= '0' && t.at(0) <= '9');   // only digits go into the page number
    }
    return QDialog::eventFilter(watched, event);
}

void TPreview_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ShowFunctionCaption(windowTitle());
}

// Undoes what showEvent put into the main window.
void TPreview_F::done(int r) {
    ClearFunctionCaption();
    HideProgress();
    QDialog::done(r);
    // As an MDI child, the dialog only hides itself; its frame must be closed as well or it would
    // stay behind empty. In a bill preview the cast gives null.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
}

// --- Entries

namespace {
// Fits the report to a named paper: the page's present paper decides the new one and the scale.
bool switchPaper(TReport& report, const QString& name) {
    // These are the Windows paper codes, which `paperCode` is compared with.
    constexpr int A3 = 8, A4 = 9, B5 = 13;
    const struct {
        const char* name;
        int from, to;
        // The scale as a fraction: from A3 to A4 it is 210 / 297, about 0.71, and from A4 to A3
        // 297 / 210, about 1.41.
        double m, d;
    } switches[] = {
        {"C22", A3, kCustomPaper, 220, 140}, {"C22", A4, kCustomPaper, 220, 140}, {"C22", B5, kCustomPaper, 257, 220},
        {"A4", A3, A4, 210, 297},            {"A4", B5, A4, 257, 220},            {"A3", A4, A3, 297, 210},
        {"A3", B5, A3, 257, 156},            {"B5", A3, B5, 156, 257},            {"B5", A4, B5, 220, 257},
    };
    for (const auto& s : switches)
        if (name == QLatin1String(s.name) && report.paperCode == s.from) {
            report.setPaper(s.to);
            report.scaleBy(s.m, s.d);
            return true;
        }
    // A name without an entry for the present paper, including the paper the report already has,
    // changes nothing.
    return false;
}

// `asViewed`: the report and its rows stay as they are while the preview is open, so a report
// that knows its page count lays out each page only when it is viewed.
TPreview_F* makePreview(TReport& report, const QString& paperName, bool asViewed, std::shared_ptr<void> owner = {},
                        std::function<void()> a4Print = {}) {
    // A switched paper scales the layout: the count known for the designed paper may not hold.
    const bool switched = switchPaper(report, paperName);
    // Laying out on view needs a report that stays in place, an unswitched paper and a count that
    // is known or will come. `owner` then moves into the run; after a full run it is let go on
    // return, as the pages are already there.
    TPageStore pages = asViewed && !switched && (report.knownPages > 0 || report.lateCount)
                           ? report.runAsViewed(report.knownPages, std::move(owner))
                           : report.run([](int percent) { SetProgress(percent); });
    // Pages still being laid out are not kept here; PrintRange keeps those it prints.
    if (pages.complete()) KeepBillPages(pages);
    auto* w = new TPreview_F(std::move(pages), QApplication::activeWindow());
    // The progress display goes before PageAvailable, which may open a message box.
    HideProgress();
    w->setWindowTitle(report.title);
    w->BillTitle = report.title;
    w->ReportName = report.name;
    w->btnHelp->setVisible(report.title == DBVarObj->CurComUnitName + u("发货单"));
    // The engine's paper name in the operator's words.
    w->lPaperSize->setText(' ' + PaperShownName(report.paperCode));
    const QSizeF mm = report.pageSizeMm();
    w->lPaper->setText(' ' + mmText(mm.width()) + u("×") + mmText(mm.height()) + QStringLiteral("mm") + (report.landscape ? u(" 横向") : u(" 纵向")));
    w->A4Print = std::move(a4Print);
    // An empty function hides the button, and A4Reprint then does nothing.
    w->btnA4->setVisible(bool(w->A4Print));
    w->ButtonExit->setVisible(true);
    w->PageAvailable();
    return w;
}
}  // namespace

// The null function becomes an empty one, so no A4 button is offered.
void PreviewBill(TReport& report, const QString& paperName) { PreviewBillOffering(report, paperName, nullptr); }

void PreviewBillOffering(TReport& report, const QString& paperName, const std::function<void()>& a4Reprint) {
    // Pages are laid out as they are viewed without an owner. That works because exec blocks, so
    // the caller's report outlives the window.
    std::unique_ptr<TPreview_F> w(makePreview(report, paperName, true, {}, a4Reprint));
    FillScreen(w.get());
    // The print waits until the preview closes.
    w->exec();
}

// The window outlives this call. With an `owner` the report can be laid out while viewing; without
// one every page is laid out before this returns, and the report is no longer needed.
void PreviewReport(TReport& report, const QString& paperName, std::shared_ptr<void> owner) {
    LockMainWindowUpdate();
    TPreview_F* w = nullptr;
    try {
        // Read before the move below, which empties `owner`.
        const bool asViewed = owner != nullptr;
        w = makePreview(report, paperName, asViewed, std::move(owner));
    } catch (...) {
        // The main window must not stay locked when the layout throws.
        UnlockWindowUpdate();
        throw;
    }
    UnlockWindowUpdate();
    // No one holds the pointer after this function, so the window deletes itself on closing.
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (Main_F && Main_F->MdiArea) {
        // A statistics preview is a child window of the main window, like the report it shows.
        w->setWindowFlags(Qt::Widget);
        QMdiSubWindow* sub = Main_F->MdiArea->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        Main_F->MdiArea->setActiveSubWindow(sub);
        return;
    }
    // Without an MDI area the preview stands as a window of its own.
    w->setWindowFlags(Qt::Window);
    w->showMaximized();
    w->raise();
}

namespace {
// The warnings preview their reports by name.
const bool registered = [] {
    RegisterCommand<void(TReport&, const QString&, std::shared_ptr<void>)>(
        QStringLiteral("PreviewReport"), [](TReport& report, const QString& paper, std::shared_ptr<void> owner) {
            PreviewReport(report, paper, std::move(owner));
        });
    return true;
}();
}  // namespace
