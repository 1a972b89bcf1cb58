/*
 * Turns bill rows into printed pages. A bill goes through fixed stages: its rows are read with
 * bound values, texts and logo are placed, paging settles the lines per page and the page length,
 * sums are added, and the report is printed at once or previewed. Most steps read the operator's
 * choices from the dialog behind BeginPrint_F, and the steps here that use it test it for null.
 * Paging must come before the sums and the page-count text, because both depend on the counts it
 * leaves in the layout. The last directly printed pages stay in one shared store.
 */
#include "printing/bill_frame.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/prn_infor.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/bill_layout.h"
#include "platform/desktop_shell.h"
#include "platform/machine.h"
#include "platform/print_device.h"
#include "printing/begin_print.h"
#include "printing/grouped_out_rows.h"
#include "printing/print_services.h"
#include "printing/preview.h"
#include "printing/print_styles.h"
#include "finance/finance_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <cmath>

namespace {
TPageStore& lastPages() {
    // Built on first use and kept until the program ends, so the pages outlive the report and
    // dialog they came from.
    static TPageStore pages;
    return pages;
}
}  // namespace

// Hands out the shared store itself, not a copy: a reference held across a later KeepBillPages
// call shows the newer pages.
const TPageStore& LastBillPages() { return lastPages(); }
void KeepBillPages(const TPageStore& pages) { lastPages() = pages; }

// Splits a comma list that may carry SQL quotes into bare numbers fit for binding. "'A1', A2,,"
// gives A1 and A2: blanks round an entry are trimmed, one pair of quotes is taken off and empty
// entries are dropped. Duplicates stay.
QStringList BillNumberList(const QString& billNo) {
    QStringList numbers;
    for (QString n : billNo.split(',', Qt::SkipEmptyParts)) {
        n = n.trimmed();
        if (n.startsWith('\'') && n.endsWith('\'') && n.size() >= 2) n = n.mid(1, n.size() - 2);
        if (!n.isEmpty()) numbers << n;
    }
    return numbers;
}

// Builds the statement with one ? for each number and one for the unit. The values must be
// appended in the order the marks appear: numbers A1 and A2 give "in (?,?) ... ComUnit_ID=?" with
// A1, A2, then the unit. The filter, group and order texts are joined in as plain SQL, so they
// can't carry marks of their own.
TOutStatement OutBillStatement(const QString& select, const QStringList& numbers, const QString& groupBy, const QString& orderBy) {
    TOutStatement s;
    QStringList marks;
    for (const QString& n : numbers) marks << QStringLiteral("?"), s.values << n;
    QString filter;
    PrintItemFilter(filter);
    s.sql = select + QStringLiteral(" from V_aOutMemo where OutBase_No in (") + marks.join(',') +
            QStringLiteral(") and ComUnit_ID=? and PerOut_Num<>0 ") + filter + groupBy + orderBy;
    s.values << DBVarObj->CurComUnitID;
    return s;
}

// Where the database does the grouping, the full statement is run as it is. Otherwise the
// statement is built with empty select, group and order texts, so its SQL starts at " from
// V_aOutMemo", and the grouped reader, which already holds those three texts, works from that.
bool OpenOutBillRows(TRowSet& rows, const QString& select, const QStringList& numbers, const QString& groupBy, const QString& orderBy) {
    const TGroupedOutRows grouped{select, groupBy, orderBy};
    if (!grouped.groupedHere()) return OpenRows(rows, OutBillStatement(select, numbers, groupBy, orderBy));
    const TOutStatement lines = OutBillStatement(QString(), numbers, QString(), QString());
    return grouped.open(rows, lines.sql, lines.values);
}

// The text is joined on with " and", so the base SQL must already have a where clause. The base's
// own values stay in front, since their marks come first; a mark in the tail would have no value.
TOutStatement InBillStatement(const TOutStatement& base, const QString& number, const QString& tail) {
    return {base.sql + QStringLiteral(" and InWare_No=? and ComUnit_ID=? ") + tail, base.values + QVariantList{number, DBVarObj->CurComUnitID}};
}

// A layout without the named item is left alone, so one list of texts can serve layouts that
// differ. With no rows the prefix prints by itself.
void HeadText(TBillLayout& layout, const QString& name, const char* prefix, const char* field) {
    if (TReportItem* i = layout.item(name))
        i->text = QString::fromUtf8(prefix) + (layout.rows.count() ? layout.rows.text(0, QString::fromLatin1(field)) : QString());
}

void HeadTexts(TBillLayout& layout, std::initializer_list<THeadText> texts) {
    for (const THeadText& t : texts) HeadText(layout, QString::fromLatin1(t.name), t.prefix, t.field);
}

// A filled second line drops the font from 11 to 10 to make room. "A\nB" gets 10, while "A" and
// "A\n" keep 11, because a trailing line break leaves the second line empty.
void SetBillTail(TBillLayout& layout, const QString& name, const QString& text) {
    TReportItem* tail = layout.item(name);
    if (!tail) return;
    tail->text = text;
    const QStringList lines = text.split('\n');
    tail->size = lines.size() >= 2 && !lines[1].isEmpty() ? 10 : 11;
}

bool OpenBillRows(TBillLayout& layout, const TOutStatement& statement) { return OpenRows(layout.rows, statement); }

// A failed statement is reported here and comes back as false, so callers need only stop and show
// no message of their own. Filling the rows is inside the try as well, so an SqlError raised while
// reading them is handled the same way.
bool OpenRows(TRowSet& rows, const TOutStatement& statement) {
    try {
        QSqlQuery q = SqlExec(MainDatabase(), statement.sql, statement.values);
        rows.fill(q);
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(statement.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}

// Returns the first row only, keyed by upper-case field name: Post_Addr has to be asked for as
// POST_ADDR. No row gives an empty hash, whose lookups yield empty strings. Unlike OpenRows, this
// catches nothing, so an SqlError reaches the caller.
QHash<QString, QString> LookupRow(const QString& sql, const QVariantList& values) {
    QHash<QString, QString> row;
    QSqlQuery q = SqlExec(MainDatabase(), sql, values);
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i) row.insert(q.record().fieldName(i).toUpper(), DisplayText(q.value(i)));
    return row;
}

// A title typed with the unit's name in it (总店入库单) prints it once: the name twice reads as
// a misprint.
QString TitleWithUnit(const QString& title) {
    const QString unit = DBVarObj->CurComUnitName;
    return title.contains(unit) && !unit.isEmpty() ? title : unit + title;
}

void AddBillLogo(TBillLayout& layout) { AddReportLogo(layout.report); }

// The dialog's head or foot choice picks the band. Without the dialog, or when the report lacks
// that band, no logo is added.
void AddReportLogo(TReport& report) {
    TBeginPrint_F* d = BeginPrint_F;
    if (!d) return;
    if (TReportBand* band = report.band(d->rbPageHead->isChecked() ? TBandKind::PageHeader : TBandKind::PageFooter))
        AddLogoTo(*band);
}

// A blank path, a missing file and a file that can't be read as a picture each end quietly, so a
// bad logo never stops the bill. The item takes the picture's own pixel size, without scaling.
void AddLogoTo(TReportBand& band) {
    TBeginPrint_F* d = BeginPrint_F;
    if (!d) return;
    const QString file = d->eRptLogoPath->text().trimmed();
    if (file.isEmpty() || !QFile::exists(file)) return;
    QImage picture(file);
    if (picture.isNull()) return;
    TReportItem logo;
    logo.kind = TReportItem::Picture;
    logo.name = QStringLiteral("imgLogo");
    // An offset that is no whole number counts as 0.
    logo.left = d->eImgLeftMargin->text().trimmed().toInt();
    logo.top = d->eImgTopMargin->text().trimmed().toInt();
    logo.width = picture.width();
    logo.height = picture.height();
    logo.picture = picture;
    band.add(std::move(logo));
}

// The telephone comes from the client table, by the client of the first row, as one bill's rows
// are headed by that row. With the option ticked the label is moved away and no query is run.
void ClientTelText(TBillLayout& layout, const QString& name) {
    TBeginPrint_F* d = BeginPrint_F;
    if (d && d->ticked(QStringLiteral("cbNotPrnTel"))) {
        layout.moveOff(name);
        return;
    }
    const QString client = layout.rows.count() ? layout.rows.text(0, QStringLiteral("Client_ID2")) : QString();
    layout.setText(name, QStringLiteral("客户电话：") + SqlValue(QStringLiteral("select Tel from aClient where ComUnit_ID=? and Client_ID=?"),
                                                                      {DBVarObj->CurComUnitID, client}));
}

// With the option off the label stays in the layout but is pushed left of the paper, so code that
// looks it up by name still finds it.
void SellerText(TBillLayout& layout, const QString& name) {
    if (SysPara.ViewSeller.on())
        layout.setText(name, SysPara.SellerTitle + QStringLiteral("：") + (layout.rows.count() ? layout.rows.text(0, QStringLiteral("Co_Seller")) : QString()));
    else if (TReportItem* label = layout.item(name))
        label->left = -1000;
}

// A service telephone typed in the dialog takes the place of the unit's own number; the address
// always comes from the unit's record.
void OwnAddressAndTel(TBillLayout& layout, const QString& addrName, const QString& telName) {
    TBeginPrint_F* d = BeginPrint_F;
    const auto own = LookupRow(QStringLiteral("select Tel,Post_Addr from cComUnit where ComUnit_ID=?"), {DBVarObj->CurComUnitID});
    const QString serviceTel = d ? d->eService_Tel->text() : QString();
    layout.setText(addrName, QStringLiteral("地址：") + own.value(QStringLiteral("POST_ADDR")));
    layout.setText(telName, QStringLiteral("电话：") + (serviceTel.isEmpty() ? own.value(QStringLiteral("TEL")) : serviceTel));
}

// Chooses between three ways of paging: one continuous page, a chosen count of lines per page, or
// the saving count. The first sets the length itself and returns; the other two settle a row count
// and leave the rest to PageFixedRows.
void PageBill(TBillLayout& layout, const TPageLengths& lengths, int fixedRows, int savingRows) {
    TBeginPrint_F* d = BeginPrint_F;
    const int n = layout.rows.count();
    TReport& r = layout.report;
    const auto& spec = layout.spec();
    // The counts the routine fixes print on the layout's own page, unless the lengths say otherwise.
    TPageLengths pages = lengths;
    for (int rows : {fixedRows, savingRows})
        if (rows > 0) pages.emplace(rows, r.pageSizeMm().height());
    layout.fitTo(pages);
    if (d && d->cbLinkPage->isChecked()) {
        // Both band heights are read before pageFooterAsSummary changes the footer's role. The
        // length then counts n + 1 line heights, so 20 rows take 21, plus the bands, the margins
        // and 8 mm to spare.
        const double others = layout.bandHeight(TBandKind::PageHeader) + layout.bandHeight(TBandKind::PageFooter);
        double length = std::round(((n + 1) * layout.detailHeight() + others) / kPixelsPerMm) + r.marginTop + r.marginBottom + 8;
        r.pageFooterAsSummary();
        layout.FillRows = 0;
        if (length <= PrnInfor.MaxPageLen) {
            layout.PageCount = 1;
            layout.RowsPerPage = n;
        } else {
            // The bill is too long for one sheet, so the length is capped and the report breaks
            // the pages itself. No fixed count of lines per page exists then, and the subtotals
            // with their caption are taken off.
            length = PrnInfor.MaxPageLen;
            layout.PageCount = 2;
            layout.RowsPerPage = 0;
            for (const TSumColumn& c : spec.sums)
                if (c.subtotalName) layout.moveOff(QString::fromLatin1(c.subtotalName));
            layout.moveOff(QStringLiteral("lSubCaption"));
        }
        r.setPageLength(length);
        r.rowsPerPage = 0;
        return;
    }
    int rows = 0;
    if (d && d->cbMaxPrnRow->isChecked()) {
        // A count fixed by the caller beats the operator's choice. Anything outside 1 to 127 falls
        // back to 17, which also keeps zero out of the divisions in PageFixedRows: 20 stays 20,
        // while 0 or 200 becomes 17.
        rows = fixedRows > 0 ? fixedRows : StrToIntSafe(d->eRowCount_Max->currentText());
        if (rows <= 0 || rows > 127) rows = 17;
        const auto it = lengths.find(rows);
        // Only the caller's own table sets the length here; a count it doesn't list keeps the page
        // as fitted above.
        if (it != lengths.end()) r.setPageLength(it->second);
    } else {
        rows = savingRows > 0 ? savingRows : (d ? StrToIntSafe(d->eRowCount_Max->currentText()) : 17);
        if (rows <= 0 || rows > 127) rows = 17;
    }
    PageFixedRows(layout, rows);
}

// Needs rows of at least 1, as it divides by it. With 17 lines at 8 a page there are 3 pages, and
// the last holds 1 line and 7 blank rows. 16 lines fill 2 pages with no blanks. An empty bill
// still gets one page, made up of 8 blank rows.
void PageFixedRows(TBillLayout& layout, int rows) {
    const int n = layout.rows.count();
    TReport& r = layout.report;
    layout.RowsPerPage = rows;
    layout.PageCount = std::max(1, (n + rows - 1) / rows);
    layout.FillRows = n > 0 && n % rows == 0 ? 0 : rows - n % rows;
    r.rowsPerPage = rows;
    // Nothing is cut: a page too short for its lines grows to hold them.
    if (r.pageSizeMm().height() + 0.01 < layout.lengthFor(rows)) r.setPageLength(layout.lengthFor(rows));
}

// Pages a list whose length follows its lines. Unlike PageFixedRows, it adds no blank rows to the
// last page in any mode. Either length function may be empty, and the mode that needs it is then
// passed over.
void PageList(TBillLayout& layout, const TListLength& saving, const TListLength& perPage) {
    TBeginPrint_F* d = BeginPrint_F;
    const int n = layout.rows.count();
    TReport& r = layout.report;
    layout.FillRows = 0;
    if (d && d->cbLinkPage->isChecked()) {
        PageBill(layout, {}, 0, 0);
        layout.FillRows = 0;
        return;
    }
    TPageLengths pages;
    // Gathers the length for each count the dialog offers so that the layout is fitted to the
    // tightest: if a count gives 140 by perPage and 120 by saving, 120 is kept.
    for (int lines : kDialogRowCounts) {
        if (perPage) pages[lines] = perPage(lines, 0);
        if (saving) pages[lines] = pages.count(lines) ? std::min(pages[lines], saving(lines, lines)) : saving(lines, lines);
    }
    if (saving) pages[1] = saving(1, 1);
    layout.fitTo(pages, true);
    const double summary = layout.bandHeight(TBandKind::Summary) / kPixelsPerMm;
    // The given length is only a wish: when lines and summary need more, the page grows. Asked for
    // 93 where 100 is needed, it becomes 100. At least one line is reckoned, so an empty list
    // still has room for a row.
    const auto fit = [&](double length, int lines) {
        const double need = layout.lengthFor(std::max(lines, 1)) + summary;
        r.setPageLength(length + 0.01 < need ? need : length);
    };
    // The whole list goes on one page cut to its n lines. rowsPerPage is 0 because no break by
    // count is wanted.
    if (d && d->cbLessPaper->isChecked() && !d->cbMaxPrnRow->isChecked() && saving) {
        fit(saving(n, n), n);
        layout.RowsPerPage = n;
        layout.PageCount = 1;
        r.rowsPerPage = 0;
        return;
    }
    if (d && d->cbMaxPrnRow->isChecked() && perPage) {
        int rows = StrToIntSafe(d->eRowCount_Max->currentText());
        if (rows <= 0 || rows > 127) rows = 17;
        fit(perPage(rows, n), rows);
        layout.RowsPerPage = rows;
        layout.PageCount = std::max(1, (n + rows - 1) / rows);
        r.rowsPerPage = rows;
        return;
    }
    // The layout's own page: as many lines as it holds.
    layout.RowsPerPage = 0;
    layout.PageCount = 0;
    r.rowsPerPage = 0;
}

// Returns null when the user lacks the right or the rows can't be opened. The ticked options are
// copied into the layout by name, so later steps can ask the layout instead of the dialog.
std::unique_ptr<TBillLayout> OpenOutBill(const TBillLayoutSpec& spec, const TOutBillStyle& style, const QStringList& numbers,
                                         const QString& orderBy, const QStringList& hidden) {
    if (!DBVarObj->CheckPower(QStringLiteral("B2"))) return nullptr;
    TBeginPrint_F* d = BeginPrint_F;
    auto layout = std::make_unique<TBillLayout>(spec, SysPara.GoodsTitle, hidden);
    layout->nonePrice = PrnInfor.NonePrice;
    if (d)
        for (const TPrnOption& o : PrnOptions())
            if (d->ticked(QString::fromLatin1(o.name))) layout->options << QString::fromLatin1(o.name);
    if (!OpenOutBillRows(layout->rows, QString::fromUtf8(style.select), numbers, QString::fromUtf8(style.groupBy), orderBy))
        return nullptr;
    return layout;
}

// The order matters. The frame's title, operator and tail texts are set first, so fill can replace
// them. PageBill follows, as it settles the counts per page. The sums come after it, either from
// the caller's function or from sumOutPages, never both.
void PrintOutBill(const TBillLayoutSpec& spec, const TOutBillStyle& style, const QStringList& numbers, const QString& orderBy,
                  const std::function<void(TBillLayout&)>& fill, const QStringList& hidden, int fixedRows,
                  const std::function<void(TBillLayout&)>& sums) {
    const std::unique_ptr<TBillLayout> opened = OpenOutBill(spec, style, numbers, orderBy, hidden);
    if (!opened) return;
    TBillLayout& layout = *opened;
    TBeginPrint_F* d = BeginPrint_F;
    layout.setText(QString::fromLatin1(spec.titleName), TitleWithUnit(d ? d->eTitleOut->text() : QString()));
    if (d) {
        for (const TLayoutText& t : spec.foot)
            if (QString::fromUtf8(t.text) == QStringLiteral("开票员：")) layout.setText(QString::fromLatin1(t.name), QString::fromUtf8(t.text) + d->eRptMan->text());
        layout.setText(QString::fromLatin1(spec.tailName), d->eTail->toPlainText());
    }
    fill(layout);
    AddBillLogo(layout);
    PageBill(layout, style.lengths, fixedRows, style.savingRows);
    if (sums) sums(layout);
    else layout.sumOutPages();
    OutputBill(layout);
}
// Last step for a paged layout: it writes the page count, so PageBill, PageFixedRows or PageList
// must have run before. A title already set on the report is kept; otherwise the text of the title
// item is used, which also names the print job and any PDF.
void OutputBill(TBillLayout& layout, const std::function<void()>& a4Reprint) {
    const auto& spec = layout.spec();
    if (spec.pageCountName) layout.setText(QString::fromLatin1(spec.pageCountName), QStringLiteral("/ 共 %1 页").arg(layout.PageCount));
    if (spec.brandName) layout.setText(QString::fromLatin1(spec.brandName), BrandLabel);
    ApplyPageMargins(layout.report);
    if (layout.report.title.isEmpty()) layout.report.title = layout.at(QString::fromLatin1(spec.titleName)).text;
    // Lines a page by count: the count of pages is known before they are laid out.
    layout.report.knownPages = layout.report.rowsPerPage > 0 ? layout.PageCount : 0;
    OutputReport(layout.report, QString::fromLatin1(spec.previewPaper), a4Reprint);
}

// Direct printing lays the pages out here and never uses a4Reprint, which only the preview
// receives. An invoice list that gets no number is neither kept nor printed. Pages are kept before
// printing, so they remain available even if the printer fails.
void OutputReport(TReport& report, const QString& paperName, const std::function<void()>& a4Reprint) {
    if (DBVarObj->PrintDirect) {
        TPageStore pages = report.run();
        if (report.title == QStringLiteral("发票清单") && !StampInvoiceListNo(pages)) return;
        KeepBillPages(pages);
        PrintPages(pages);
        return;
    }
    PreviewBillOffering(report, paperName, a4Reprint);
}

// Width is judged in GBK bytes, where a Chinese character counts 2 and an ASCII letter 1. The
// bounds are tried from size 8 upwards, so bytes8 should be the largest. With bounds of 42, 36 and
// 30 for sizes 8, 9 and 10, 18 Chinese characters make 36 bytes and get size 9. Shorter texts go
// back to the layout's font size.
void ShrinkLabels(TBillLayout& layout, std::initializer_list<TShrinkRule> rules) {
    for (const TShrinkRule& s : rules) {
        TReportItem* item = layout.item(QString::fromLatin1(s.name));
        if (!item) continue;
        const int bytes = GbkLength(item->text);
        item->size = bytes >= s.bytes8 ? 8 : bytes >= s.bytes9 ? 9 : bytes >= s.bytes10 ? 10 : layout.spec().fontSize;
    }
}

namespace {
// Where pages printed without a printer go: a new file, never an earlier print's, named by the
// title, the print dialog's document and style, and the time.
QString pdfFileFor(const QString& folder, const QString& title) {
    QStringList parts{title.isEmpty() ? QStringLiteral("打印") : title};
    if (BeginPrint_F) {
        // Only the first number names the file, without its quotes: "'A1','A2'" gives A1.
        const QString no = BeginPrint_F->BillNo.section(',', 0, 0).remove('\'');
        if (!no.isEmpty()) parts << no;
        if (QComboBox* style = BeginPrint_F->StyleCombo(); style && !style->currentText().isEmpty()) parts << style->currentText();
    }
    parts << QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = parts.join('_');
    // Done after joining, so that a slash or colon from the title, number or style can't be taken
    // as part of a path.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QDir dir(folder);
    QString file = dir.filePath(name + QStringLiteral(".pdf"));
    // The time stamp goes down to the second only, so a second print within it gets "(2)" before
    // the extension, then "(3)".
    for (int n = 2; QFile::exists(file); ++n) file = dir.filePath(name + QStringLiteral("(%1).pdf").arg(n));
    return file;
}
}  // namespace

// Returns false when there are no pages, a page is lost or painting can't start. The paper size
// comes from the first page, and each later page sets its own.
bool PrintPages(const TPageStore& pages) {
    if (pages.pageCount() == 0) return false;
    const QSizeF first = pages.pages.front().sizeMm;
    const QPageSize size(first, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    std::unique_ptr<QPrinter> printer = NewDefaultPrinter(size, QPageLayout::Portrait);
    QString pdf;
    if (!printer) {
        // No printer: the pages go to a PDF in the work folder.
        const QString folder = AppSetup.WorkPath.isEmpty() ? AppSetup.AppPath : AppSetup.WorkPath;
        QDir().mkpath(folder);
        pdf = pdfFileFor(folder, pages.title);
        printer = NewPdfPrinter(pdf, size, QPageLayout::Portrait);
    }
    printer->setDocName(pages.title);
    // The printer counts pages from 1 and gives 0 when no range is set. A range of 2 to 3 becomes
    // indexes 1 to 2, and no range means every page.
    const int firstPage = printer->fromPage() > 0 ? printer->fromPage() - 1 : 0;
    const int lastPage = printer->toPage() > 0 ? printer->toPage() - 1 : pages.pageCount() - 1;
    // A page the page file cannot give back is not printed as a blank or a part.
    if (const int lost = pages.firstLostPage(firstPage, lastPage); lost >= 0) {
        ShowError(LostPageMessage(lost));
        return false;
    }
    QPainter painter;
    if (!painter.begin(printer.get())) {
        ShowError(QStringLiteral("打印失败，请检查打印机设置！"));
        return false;
    }
    // Resolution is in dots per inch and an inch is 25.4 mm, so 600 dpi gives about 23.6 dots per
    // mm.
    const double dotsPerMm = printer->resolution() / 25.4;
    for (int i = firstPage; i <= lastPage && i < pages.pageCount(); ++i) {
        if (i > firstPage) {
            // QPrinter applies a new size from the next page on, so it has to be set before
            // newPage.
            printer->setPageSize(QPageSize(pages.pages[size_t(i)].sizeMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
            printer->newPage();
        }
        pages.drawPage(painter, i, dotsPerMm);
    }
    // Ending the painter completes the PDF, so this must come before the file is opened for the
    // operator.
    painter.end();
    if (!pdf.isEmpty()) {
        // The operator learns where the pages went, and sees them when the desktop can show a PDF.
        const bool opened = DesktopOpen(pdf);
        ShowInfo(QStringLiteral("本机没有安装打印机，已打印到PDF文件：\r\n") + pdf +
                 (opened ? QString() : QStringLiteral("\r\n本机没有能打开PDF文件的程序，请在文件夹中找到它。")));
    }
    return true;
}

// The number is taken first, so a failure leaves the pages untouched. All pages are then laid out,
// since the edit has to reach the label on each of them. The label's whole text is replaced, so an
// earlier number doesn't stay beside the new one.
bool StampInvoiceListNo(TPageStore& pages) {
    const QString prefix = QStringLiteral("打印编码：");
    QString number;
    if (!TakeInvoiceListPrintNo(number)) return false;
    pages.layOutAll();
    pages.editTexts([prefix, number](QString& text) {
        if (text.startsWith(prefix)) text = prefix + number;
    });
    return true;
}

// --- The row clause, the margins and the two small services of the frame

void PrintItemFilter(QString& clause) {
    TBeginPrint_F* d = BeginPrint_F;
    if (d && d->cbPrnFW->isChecked()) {
        clause = QStringLiteral(" and (1=1 ");
    } else {
        QString args;
        DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), args);
        clause = QStringLiteral(" and (substring(") + args + QStringLiteral(")<>'FW' ");
    }
    // Two switches decide on the rebate term: the system option must be on and the operator must
    // not have ticked it away. Without the dialog only the system option counts. The freight term
    // below follows the same rule.
    if (SysPara.RidClientPrize.on() && !(d && d->cbNotPrnClientPrice->isChecked()))
        clause += QStringLiteral(" or (Material_Name='客户返利')");
    if (SysPara.ViewTraffic.on() && !(d && d->cbNotPrnTrafficFee->isChecked()))
        clause += QStringLiteral(" or (Material_Name='运输费用')");
}

// Without the tick the report keeps the margins of its layout. With it all four are replaced
// together, in millimetres.
void ApplyPageMargins(TReport& report) {
    TBeginPrint_F* d = BeginPrint_F;
    if (!d || !d->cbSelfPageMargin->isChecked()) return;
    report.marginLeft = StrToFloatSafe(d->eLeftMargin->text());
    report.marginRight = StrToFloatSafe(d->eRightMargin->text());
    report.marginTop = StrToFloatSafe(d->eTopMargin->text());
    report.marginBottom = StrToFloatSafe(d->eBottomMargin->text());
}

