// Excel export: result grids, the picker's grid and string grids written as .xlsx workbooks
// in the report shape of the program (title, information lines, captions, bordered table,
// closing line), and the same content printed through Qt's printing.
#include "common/excel_export.h"

#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "platform/desktop_shell.h"
#include "platform/machine.h"
#include "platform/dialog_host.h"
#include "platform/workbook_reader.h"
#include "platform/xlsx_file.h"
#include "core/operator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>
#include <QTime>
#include <QVariant>
#include <cmath>
#include <map>

namespace {
// UTF-8 bytes: the workbook takes them as they are, while the printing has to convert them with
// fromUtf8.
const char* kSong = "宋体";

QString timeText() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

// A number of a table as its column shows it: an amount or a quantity, to their digits.
QString shownNumber(const QVariant& v, bool money) { return money ? FormatAmt(v) : FormatQty(v); }

// The hourglass for the length of one export, restored however it ends.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The displayed content of a result grid: visible columns in their order, rows as sorted.
TSheetReport gridTable(TResultGrid* grid) {
    TSheetReport r;
    TResultModel* m = grid->Model();
    m->FetchAll();   // a paged list's unread rows too
    const QList<int> cols = grid->VisibleColumnsInOrder();
    for (int c : cols) {
        r.captions << m->Caption(c);
        // Pixels become character widths at 7 to one, but never below 6: a column of 140 pixels
        // gives 20, one of 28 pixels gives 6 rather than 4.
        r.widths << std::max(6.0, grid->columnWidth(c) / 7.0);
        r.money << m->IsMoneyColumn(c);
    }
    // Counted after FetchAll, as an earlier count would miss the rows still unread.
    r.rows = m->rowCount();
    // Cells are read only when the report is written or printed, through the model pointer, so the
    // grid must outlive the report and keep its rows until then. The column list is copied into
    // the function.
    r.cell = [m, cols](int row, int col) -> QVariant {
        const int c = cols[col];
        const TResultModel::Kind k = m->FieldKind(c);
        const QVariant v = m->Value(row, c);
        // Numbers leave as doubles, which is how the writer and the printing recognise them; a
        // null number falls through to its text instead of turning into 0.
        if ((k == TResultModel::FloatField || k == TResultModel::IntegerField) && !v.isNull()) return v.toDouble();
        return m->Text(row, c);
    };
    return r;
}

// The cells of a string grid: the shown columns (hidden ones are skipped), the header captions.
TSheetReport stringGridTable(QTableWidget* grid, bool trimmed) {
    TSheetReport r;
    // Maps report columns to grid columns: with column 1 of 0, 1 and 2 hidden the list is 0, 2, so
    // report column 1 reads grid column 2.
    QList<int> cols;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) cols << c;
    for (int c : cols) {
        const QTableWidgetItem* h = grid->horizontalHeaderItem(c);
        r.captions << (h ? h->text() : QString());
    }
    r.rows = grid->rowCount();
    // Cells come out as strings even when they hold digits, so they are written as text cells. As
    // above, the grid is read late and must still exist when the report is written.
    r.cell = [grid, cols, trimmed](int row, int col) -> QVariant {
        const QTableWidgetItem* item = grid->item(row, cols[col]);
        const QString t = item ? item->text() : QString();
        return trimmed ? t.trimmed() : t;
    };
    r.captionCentred = true;
    r.captionBold = true;
    return r;
}

// An empty message means that success passes silently; a failure is shown in either case.
void showWritten(bool ok, const QString& error, const QString& message) {
    if (ok) {
        if (!message.isEmpty()) ShowInfo(message);
    } else {
        ShowError(QStringLiteral("文件保存失败：") + error);
    }
}
}  // namespace

int ExportTitleColumn(int fieldCount, const QString& title) {
    // Half the field count, where a tie goes to the even number: 5 fields give 2.5 and so 2, 7
    // fields give 3.5 and so 4. The clamp then keeps the column within 1 to 5.
    int k = int(std::nearbyint(fieldCount / 2.0));   // the default rounding is half to even
    k = std::clamp(k, 1, 5);
    // A long title starts one column further left, but only from column 4: with 7 fields it begins
    // in column 3.
    if (GbkLength(title) > 20 && k == 4) k = 3;
    return k;
}

// ExportGridToExcel compares its file name with this path and reports no success for it.
QString PrintWorkbookFile() { return AppSetup.AppPath + QStringLiteral("vFree.xlsx"); }

QString AskExportFile(QWidget* parent, const QString& suggested, bool askOverwrite) {
    QFileDialog dlg(parent, QStringLiteral("另存为"), AppSetup.WorkPath, QStringLiteral("Excel文件(*.xlsx)"));
    dlg.setObjectName(QStringLiteral("ExportFileDialog"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // Qt's own overwrite question is switched off, so the one below, asked only with
    // `askOverwrite`, is the only one the operator sees.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("xlsx"));
    dlg.selectFile(suggested);
    // An empty result stands for a cancelled dialog as well as for a refused overwrite, so callers
    // just stop on it.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    const QString file = dlg.selectedFiles().first();
    if (askOverwrite && QFile::exists(file) && AskYesNo(QStringLiteral("文件已存在，确实要覆盖吗？")) != IDYES)
        return QString();
    return file;
}

QString AskImportWorkbook(QWidget* parent) {
    QFileDialog dlg(parent, QStringLiteral("从Excel导入"), AppSetup.WorkPath, QStringLiteral("Excel文件(*.xlsx *.xls)"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().first();
}

bool ReadImportSheet(const QString& file, int maxRows, int cols, QList<QStringList>& sheet) {
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ReadFirstSheet(file, maxRows + 6, cols, sheet, error);
    // The cursor is restored before the message, or the operator would answer it under the
    // hourglass.
    QApplication::restoreOverrideCursor();
    if (!ok) ShowInfo(QStringLiteral("无法读取Excel文件，未作任何修改！原因：") + error);
    return ok;
}

// ---------------------------------------------------------------- writing

bool WriteSheetXlsx(const TSheetReport& report, const QString& fileName, QString* error) {
    // Rows go out in order, so the workbook never holds more than one row in memory.
    TXlsxFile file(fileName, TXlsxFile::Rows::InOrder);
    lxw_workbook* wb = file.Book();
    if (!wb) return file.Finish(error);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);

    // Each call makes a new format. Text and caption cells need separate ones, because the bold
    // and centring set on captionCell below would otherwise show in the data cells too.
    auto cellFormat = [wb](bool numberFormat) {
        lxw_format* f = workbook_add_format(wb);
        format_set_border(f, LXW_BORDER_THIN);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_text_wrap(f);
        if (numberFormat) format_set_num_format(f, MVars->AmtFormat.toUtf8().constData());
        return f;
    };
    lxw_format* textCell = cellFormat(false);
    lxw_format* moneyCell = cellFormat(true);
    lxw_format* captionCell = cellFormat(false);
    if (report.captionBold) format_set_bold(captionCell);
    if (report.captionCentred) format_set_align(captionCell, LXW_ALIGN_CENTER);
    if (report.captionSize > 0) format_set_font_size(captionCell, report.captionSize);

    // Widths are optional: a report without them keeps the default column widths.
    for (int c = 0; c < report.widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), report.widths[c], nullptr);

    // Texts may be listed in any order, but rows must go out from top to bottom, so they are
    // sorted by row here; several may share a row. The pointers refer into report.texts, which is
    // unchanged during the call.
    std::multimap<int, const TSheetReport::Text*> texts;
    // The last sheet row to visit. It starts as the end of the table with its blank rows and is
    // raised by texts or repeated captions that lie lower. With tableRow 1, 5 data rows and no
    // blank ones it is 6, and a footer in row 11 raises it to 11.
    int last = report.tableRow + report.rows + report.blankRows;
    for (const auto& t : report.texts) {
        texts.emplace(t.row, &t);
        last = std::max(last, t.row);
    }
    last = std::max(last, report.repeatCaptionsAt);

    // Report rows count from 1 and the library's from 0, hence the `row - 1` here and in the
    // writes below.
    auto writeCaptions = [&](int row) {
        for (int c = 0; c < report.captions.size(); ++c)
            worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(c), report.captions[c].toUtf8().constData(), captionCell);
    };
    QList<lxw_format*> textFormats;
    for (int row = 1; row <= last; ++row) {
        auto [from, to] = texts.equal_range(row);
        for (auto it = from; it != to; ++it) {
            const TSheetReport::Text& t = *it->second;
            lxw_format* f = workbook_add_format(wb);
            format_set_font_name(f, kSong);
            if (t.size > 0) format_set_font_size(f, t.size);
            if (t.bold) format_set_bold(f);
            // The height belongs to the whole row, so of several texts in one row the last with a
            // height decides.
            if (t.rowHeight > 0) worksheet_set_row(ws, lxw_row_t(row - 1), t.rowHeight, nullptr);
            worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(t.col - 1), t.text.toUtf8().constData(), f);
        }
        if (row == report.tableRow) writeCaptions(row);
        if (row == report.repeatCaptionsAt) writeCaptions(row);
        // Index into the data: the row right below the captions gives 0, and rows above it give a
        // negative number that both tests below reject. With tableRow 1, sheet row 2 is data row
        // 0.
        const int dataRow = row - report.tableRow - 1;
        if (dataRow >= 0 && dataRow < report.rows) {
            for (int c = 0; c < report.captions.size(); ++c) {
                // The variant's type picks the kind of cell, not the column: a null number that
                // arrives as text becomes a string cell even in a money column.
                const QVariant v = report.cell(dataRow, c);
                const lxw_row_t r = lxw_row_t(row - 1);
                // A number goes in as its digits show it: a sum's binary remainder (-9.800000000000001) never.
                if (v.metaType().id() == QMetaType::Double)
                    worksheet_write_number(ws, r, lxw_col_t(c), StrToFloatSafe(shownNumber(v, report.money.value(c))),
                                           report.money.value(c) ? moneyCell : textCell);
                else
                    worksheet_write_string(ws, r, lxw_col_t(c), v.toString().toUtf8().constData(), textCell);
            }
        } else if (dataRow >= report.rows && dataRow < report.rows + report.blankRows) {
            // The format is what makes these cells appear: the library ignores a blank cell
            // written without one.
            for (int c = 0; c < report.captions.size(); ++c)
                worksheet_write_blank(ws, lxw_row_t(row - 1), lxw_col_t(c), textCell);
        }
    }
    return file.Finish(error);
}

// ---------------------------------------------------------------- printing

bool PrintSheetReport(const TSheetReport& report, QPrinter& printer) {
    QPainter p;
    // The painter fixes the output when it begins, so orientation, format and file name must be
    // set on the printer before this call.
    if (!p.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The origin is 0, 0 because the painter already starts at the corner of the printable area;
    // adding the margins again would shift everything.
    const QRect area(0, 0, page.width(), page.height());
    const double dpi = printer.resolution();
    auto font = [&](double size, bool bold) {
        QFont f(QString::fromUtf8(kSong));
        f.setPointSizeF(size > 0 ? size : 10);
        f.setBold(bold);
        return f;
    };
    // Column widths: the sheet's widths in characters, scaled to the page when too wide.
    const int n = int(report.captions.size());
    QList<double> w;
    double total = 0;
    for (int c = 0; c < n; ++c) {
        // Characters to device pixels, 14 to the inch, with 10 characters for a column that has no
        // width. At 1200 dpi a width of 10 gives about 857 pixels.
        w << report.widths.value(c, 10) * dpi / 14.0;
        total += w.last();
    }
    // Tables are only ever shrunk: a total of 2000 on an area of 1000 gives 0.5, while a narrow
    // table keeps its size.
    const double scale = total > area.width() ? area.width() / total : 1.0;
    // One more edge than there are columns: cell c runs from xs[c] to xs[c + 1], so neighbours
    // share their border.
    QList<int> xs{0};
    for (int c = 0; c < n; ++c) xs << xs.last() + int(w[c] * scale);

    // The font has to be set before the metrics are read; drawRow uses the same 9 points, so its
    // text fits lineH.
    p.setFont(font(9, false));
    const int lineH = p.fontMetrics().height() + int(dpi / 25);
    int y = 0;
    auto newPageIfNeeded = [&](int need) {
        if (y + need <= area.height()) return;
        printer.newPage();
        y = 0;
    };
    // Prints the texts of a range of sheet rows one under another in list order. The row numbers
    // only select: gaps between rows, the column and the row height of the sheet have no effect on
    // paper.
    auto drawTexts = [&](int fromRow, int toRow) {
        for (const auto& t : report.texts) {
            if (t.row < fromRow || t.row > toRow) continue;
            p.setFont(font(t.size, t.bold));
            const int h = p.fontMetrics().height() + int(dpi / 20);
            newPageIfNeeded(h);
            // Texts of 18 points or more are centred across the page, which covers the titles of
            // 18 and 20 set by the exports below.
            const Qt::Alignment a = t.size >= 18 ? Qt::AlignHCenter : Qt::AlignLeft;
            p.drawText(QRect(0, y, area.width(), h), a | Qt::AlignVCenter, t.text);
            y += h;
        }
    };
    auto drawRow = [&](const QStringList& cells, bool caption) {
        newPageIfNeeded(lineH);
        p.setFont(font(caption && report.captionSize > 0 ? 9 : 9, caption && report.captionBold));
        for (int c = 0; c < n; ++c) {
            const QRect cell(xs[c], y, xs[c + 1] - xs[c], lineH);
            p.drawRect(cell);
            p.drawText(cell.adjusted(3, 0, -3, 0), (caption ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                       cells.value(c));
        }
        y += lineH;
    };
    drawTexts(1, report.tableRow - 1);
    drawRow(report.captions, true);
    for (int r = 0; r < report.rows; ++r) {
        // Tested here, ahead of the same test in drawRow, because the captions must be drawn again
        // at the top of the new page; drawRow alone would go on without them.
        if (y + lineH > area.height()) {
            printer.newPage();
            y = 0;
            drawRow(report.captions, true);
        }
        QStringList cells;
        for (int c = 0; c < n; ++c) {
            const QVariant v = report.cell(r, c);
            // Goes through the same rounding as the workbook, so paper and sheet agree on the
            // digits.
            cells << (v.metaType().id() == QMetaType::Double ? shownNumber(v, report.money.value(c)) : v.toString());
        }
        drawRow(cells, false);
    }
    // Whatever the report places below the caption row, such as the closing line, follows the last
    // data row directly.
    drawTexts(report.tableRow + 1, INT_MAX);
    return p.end();
}

// ---------------------------------------------------------------- the exports of grids

namespace {
TSheetReport resultGridReport(TResultGrid* grid, const QString& title, const QString& line2, const QString& line3,
                              const QString& footer) {
    TSheetReport r = gridTable(grid);
    // The title is placed by the model's column count rather than by the number of captions
    // exported, and line2 starts one column to its right.
    const int k = ExportTitleColumn(grid->Model()->columnCount(), title);
    r.texts << TSheetReport::Text{1, k, title, 20, false, 28} << TSheetReport::Text{2, k + 1, line2}
            << TSheetReport::Text{3, 2, line3};
    // Long lists carry the captions again below the data.
    if (grid->IsOpen() && r.rows > 19229) r.repeatCaptionsAt = r.rows + 5;
    // The footer stands in the row right below the repeated captions: with 20000 rows these go to
    // row 20005 and the footer to 20006.
    r.texts << TSheetReport::Text{r.rows + 6, 2, footer};
    return r;
}

// The sheet stays open in the spreadsheet program, as the operator goes on with it there.
void writeAndOpen(const TSheetReport& r, const QString& file) {
    QString error;
    if (WriteSheetXlsx(r, file, &error)) DesktopOpen(file);
    else showWritten(false, error, QString());
}

QString defaultLine3(const QString& line3) {
    if (!line3.isEmpty()) return line3;
    return QStringLiteral("打印日期：") + MVars->LogDateText + QStringLiteral("    时间：") + timeText() +
           QStringLiteral("    制表人：") + CurOperator.OperatorName;
}
}  // namespace

void ExportGridToExcel(TResultGrid* grid, const QString& fileName, const QString& title,
                       const QString& line2, const QString& line3, const QString& footer) {
    // The right first: an operator without it must not even remove the file that is there.
    if (DBVarObj->CheckPower(QStringLiteral("XG"))) {
        // CheckPower answering true means that the right is missing, so this branch refuses.
        ShowInfo(QStringLiteral("权限不够，请与超级管理员联系！"));
        return;
    }
    QString error;
    bool ok;
    {
        // The inner block ends the hourglass before the result is shown. Building the report
        // belongs inside it, as gridTable first fetches the unread rows.
        BusyCursor busy;
        const TSheetReport r = resultGridReport(grid, title, line2, defaultLine3(line3),
                                                footer.isEmpty() ? QStringLiteral("表格结束：") : footer);
        ok = WriteSheetXlsx(r, fileName, &error);
    }
    showWritten(ok, error, fileName == PrintWorkbookFile() ? QString() : QStringLiteral("Excel文件保存完毕！"));
}

void SaveGridAsExcel(TResultGrid* grid, const QString& footer) {
    // The report title serves both as the suggested file name and as the heading in the sheet.
    const QString title = grid->ReportTitleText();
    const QString file = AskExportFile(grid, title, false);
    if (!file.isEmpty()) ExportGridToExcel(grid, file, title, QString(), QString(), footer);
}

bool PrintOrOpenPdf(const QString& pdfName, const std::function<bool(QPrinter&)>& paint, QPageLayout::Orientation orientation) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation);
    // Without a printer the print goes to a PDF that the viewer opens.
    const bool toPdf = !PrintersInstalled();
    const QString pdf = AppSetup.SysPath + '/' + pdfName;
    if (toPdf) {
        QDir().mkpath(AppSetup.SysPath);
        // Format and file name are settled before `paint` runs, since its painter begins on this
        // printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
    bool ok;
    {
        BusyCursor busy;
        ok = paint(printer);
    }
    if (!ok) ShowError(QStringLiteral("打印失败，请检查打印机设置！"));
    else if (toPdf) DesktopOpen(pdf);
    // Tells only whether the painting succeeded; whether the viewer then opened the PDF is not
    // reflected.
    return ok;
}

void PrintGridReport(TResultGrid* grid, const QString& title, const QString& footer) {
    const TSheetReport r = resultGridReport(grid, title, QString(), defaultLine3(QString()), footer);
    // Capturing the report by reference works because PrintOrOpenPdf calls the function before it
    // returns.
    PrintOrOpenPdf(QStringLiteral("vQuery.pdf"), [&r](QPrinter& printer) { return PrintSheetReport(r, printer); });
}

void ExportDBGridToExcel(TResultGrid* grid, const QString& title, const QString& subTitle,
                         const QString& infoLine, const QString& footer) {
    const QString file = AskExportFile(grid, title, false);
    if (file.isEmpty()) return;
    TSheetReport r = gridTable(grid);
    // Replaces the widths gridTable took from the screen: here each column is 10 characters wide,
    // and longer cells wrap.
    for (double& w : r.widths) w = 10;
    r.captionSize = 13;
    r.captionCentred = true;
    r.captionBold = true;
    const QString info = infoLine.isEmpty()
                             ? QStringLiteral("制表人：") + CurOperator.OperatorName + QStringLiteral("    打印日期：") +
                                   MVars->LogDateText + QStringLiteral("    时间：") + timeText()
                             : infoLine;
    r.texts << TSheetReport::Text{1, 3, title, 18, true, 28} << TSheetReport::Text{2, 4, subTitle}
            << TSheetReport::Text{3, 2, info}
            << TSheetReport::Text{r.rows + 6, 2, footer.isEmpty() ? QStringLiteral("表格结束：") : footer};
    QString error;
    bool ok;
    {
        BusyCursor busy;
        ok = WriteSheetXlsx(r, file, &error);
    }
    showWritten(ok, error, QStringLiteral("文件保存完毕！"));
}

void ExportStringGridReport(QTableWidget* grid, const QString& fileName, const QString& title,
                            const QString& subTitle, const QString& companyLine, const QString& infoLine) {
    const QString file = AskExportFile(grid, fileName, true);
    if (file.isEmpty()) return;
    TSheetReport r = stringGridTable(grid, false);
    // stringGridTable leaves the widths empty, so each shown column gets 10 here.
    r.widths = QList<double>(r.captions.size(), 10);
    const int q = int(r.captions.size());
    // The title column grows by one for every three columns shown, up to 5: 2 columns give 1, 7
    // give 3, 12 give 5.
    const int k = q <= 2 ? 1 : q <= 5 ? 2 : q <= 8 ? 3 : q <= 11 ? 4 : 5;
    const QString company = companyLine.isEmpty() ? QStringLiteral("单位名称：") + DBVarObj->CurComUnitName : companyLine;
    const QString info = infoLine.isEmpty() ? QStringLiteral("制表人：") + CurOperator.OperatorName +
                                                  QStringLiteral("  制表日期：") + MVars->LogDateText
                                            : infoLine;
    // A subtitle shorter than 31 starts in column 4, a longer one in column 2 to gain room. The
    // information line follows the data: a grid of 10 rows has it in row 15.
    r.texts << TSheetReport::Text{1, k, title, 20, true, 28}
            << TSheetReport::Text{2, GbkLength(subTitle) < 31 ? 4 : 2, subTitle}
            << TSheetReport::Text{3, 1, company} << TSheetReport::Text{grid->rowCount() + 5, 2, info};
    QString error;
    bool ok;
    {
        BusyCursor busy;
        ok = WriteSheetXlsx(r, file, &error);
    }
    showWritten(ok, error, QFile::exists(file) ? file + QStringLiteral("保存成功！") : QString());
}

void ExportStringGridToExcel(QTableWidget* grid, const QString& fileName) {
    const QString file = AskExportFile(grid, fileName, true);
    if (file.isEmpty()) return;
    TSheetReport r = stringGridTable(grid, true);
    // No title lines here: the captions take the first row and the data starts in the second.
    r.tableRow = 1;
    r.captionSize = 10;
    // Tests the same hidden flag as stringGridTable, so widths and captions stay in step. A fifth
    // of the pixels, held within 10 to 40: 80 pixels give 16, 30 give 10, 300 give 40.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) r.widths << std::clamp(std::round(grid->columnWidth(c) * 0.2), 10.0, 40.0);
    writeAndOpen(r, file);
}

void ExportStockInTemplate(const QString& fileName) {
    const QString file = AskExportFile(nullptr, fileName, true);
    if (file.isEmpty()) return;
    TSheetReport r;
    r.tableRow = 1;
    r.captions = {SysPara.GoodsTitle + QStringLiteral("自设编号"), QStringLiteral("入库数量"), QStringLiteral("入库单价")};
    r.captionBold = true;
    r.captionCentred = true;
    r.captionSize = 10;
    // Ten bordered empty rows under the captions, ready to be filled in.
    r.blankRows = 10;
    writeAndOpen(r, file);
}
