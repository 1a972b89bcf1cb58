#pragma once
#include "core/gbk_text.h"

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QPrinter;
class QTableWidget;
class TResultGrid;
class QWidget;

// One exported sheet: free texts (title, information lines, closing line) at given cells and a
// bordered table of captions and rows.  Rows and columns count from 1 as in a spreadsheet.
struct TSheetReport {
    struct Text {
        int row = 1;
        int col = 1;
        QString text;
        double size = 0;        // 0: the default size
        bool bold = false;
        double rowHeight = 0;   // points; 0: automatic
    };
    QList<Text> texts;
    int tableRow = 4;           // the row of the captions
    QStringList captions;
    QList<double> widths;       // sheet column widths in characters; empty: the default
    QList<bool> money;          // per column: numbers in the amount format
    double captionSize = 0;
    bool captionBold = false;
    bool captionCentred = false;
    int rows = 0;
    // The value of data cell (row, column), both from 0: numbers stay numbers.
    std::function<QVariant(int, int)> cell;
    int repeatCaptionsAt = 0;   // a row that shows the captions again; 0: none
    int blankRows = 0;          // bordered empty rows after the data (templates)
};

// Writes the sheet as an .xlsx workbook, which replaces the file only once whole; false with
// the reason in *error.
bool WriteSheetXlsx(const TSheetReport& report, const QString& fileName, QString* error);
// Prints the same content: title, lines, the table with a grid, the closing line.
bool PrintSheetReport(const TSheetReport& report, QPrinter& printer);
// Prints through `paint` on the default printer, or without a printer into the PDF `pdfName`
// of the system folder, which the viewer opens; a failure is said.  False when nothing printed.
bool PrintOrOpenPdf(const QString& pdfName, const std::function<bool(QPrinter&)>& paint,
                    QPageLayout::Orientation orientation = QPageLayout::Portrait);

// The column of the title cell: half the number of fields (rounded half to even), at most 5;
// 3 instead of 4 when the title is longer than 20 GBK bytes.
int ExportTitleColumn(int fieldCount, const QString& title);

// The workbook that report forms print through; exporting to it shows no "saved" message.
QString PrintWorkbookFile();

// The save dialog of the exports: in the work folder, filter "*.xlsx"; an existing file is
// confirmed when askOverwrite.  Empty when cancelled.
QString AskExportFile(QWidget* parent, const QString& suggested, bool askOverwrite);
// The workbook to import (.xlsx or .xls), chosen in the work folder; empty when cancelled.
QString AskImportWorkbook(QWidget* parent);
// Reads the first sheet of a workbook to import, under the hourglass, `maxRows` data rows and a
// few more (the end of the data may be found there); false, after saying why, when it cannot
// be read, so that nothing is changed.
bool ReadImportSheet(const QString& file, int maxRows, int cols, QList<QStringList>& sheet);
// 存成 EXCEL 文件 of a result grid: the file asked for (the function caption proposed), then
// the grid written to it under that caption and over `footer`.
void SaveGridAsExcel(TResultGrid* grid, const QString& footer);

// A result grid written to the workbook `fileName` under the title and two information lines
// (the print date and the operator when line3 is empty), over `footer` ("表格结束：" when empty).
// Refused without the export right.
void ExportGridToExcel(TResultGrid* grid, const QString& fileName, const QString& title, const QString& line2,
                       const QString& line3, const QString& footer);
// The same content printed, or opened as a PDF without a printer.
void PrintGridReport(TResultGrid* grid, const QString& title, const QString& footer);
// A result grid exported to a file asked for, in the layout of the statistics reports.
void ExportDBGridToExcel(TResultGrid* grid, const QString& title, const QString& subTitle, const QString& infoLine,
                         const QString& footer);
// An entry grid exported to a file asked for (`fileName` proposed): as a report with title,
// company and information lines, or as a plain table that the spreadsheet then opens.
void ExportStringGridReport(QTableWidget* grid, const QString& fileName, const QString& title, const QString& subTitle,
                            const QString& companyLine, const QString& infoLine);
void ExportStringGridToExcel(QTableWidget* grid, const QString& fileName);
// The empty workbook the stock-in import reads: code, quantity and price columns.
void ExportStockInTemplate(const QString& fileName);
