#pragma once
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

// The paper codes of the report layouts: 0 the printer's own paper, 1 … 26 the named sizes,
// 27 a custom size given in millimetres.
constexpr int kCustomPaper = 27;
// The name of a code ("A4", "Custom"); empty for 0 and for codes outside the table.
QString PaperCodeName(int code);
// The name the operator reads for a code ("A4", "自定义"); empty for 0 and unknown codes.
QString PaperShownName(int code);
// Portrait width × length in millimetres of a named code; invalid for 0, 27 and unknown codes.
QSizeF PaperCodeSizeMm(int code);
// The page size for a code, or for custom paper (and the printer's own paper) the given size.
QPageSize PaperPageSize(int code, const QSizeF& customMm);

// The face that this desktop uses for a face name the layouts are designed with
// (宋体, 黑体, Arial Narrow, …): Noto CJK for Chinese faces, Liberation for the Latin ones.
QString ReportFontFamily(const QString& designName);

// A printer that writes the pages into a PDF file.
std::unique_ptr<QPrinter> NewPdfPrinter(const QString& fileName, const QPageSize& size, QPageLayout::Orientation orientation);
// The desktop's default printer; nullptr when no printer is installed.
std::unique_ptr<QPrinter> NewDefaultPrinter(const QPageSize& size, QPageLayout::Orientation orientation);
// The printer set-up dialog; false when it was cancelled or there is no printer to set up.
bool RunPrinterSetup(QPrinter& printer, QWidget* parent);
// The desktop's printer settings ("控制面板"): the print dialog of the default printer.
// False when no printer is installed.
bool OpenPrinterSettings(QWidget* parent);
