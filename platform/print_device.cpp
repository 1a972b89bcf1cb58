// Paper, fonts and printers of the report engine, backed by Qt's print support.
#include "platform/print_device.h"

#include "platform/machine.h"

#include <QFontDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// One row of the paper table. Rows are found by their code, not by their position, and a width of
// 0 marks a paper without a size of its own.
struct Paper {
    int code;
    const char* name;
    const char* shown;      // the name the operator reads
    double width, length;   // millimetres, portrait
};
// The report engine's paper table (code 27 is the custom size).
const Paper kPapers[] = {
    {1, "Letter", "美式信纸", 215.9, 279.4},       {2, "LetterSmall", "美式小信纸", 215.9, 279.4},
    {3, "Tabloid", "小报纸", 279.4, 431.8},        {4, "Ledger", "账簿纸", 431.8, 279.4},
    {5, "Legal", "法律文书纸", 215.9, 355.6},      {6, "Statement", "报表纸", 139.7, 215.9},
    {7, "Executive", "行政纸", 184.15, 266.7},     {8, "A3", "A3", 297, 420},
    {9, "A4", "A4", 210, 297},                     {10, "A4Small", "A4小号", 210, 297},
    {11, "A5", "A5", 148, 210},                    {12, "B4", "B4", 250, 353},
    {13, "B5", "B5", 182, 257},                    {14, "Folio", "对开纸", 215.9, 330.2},
    {15, "Quarto", "四开纸", 215, 275},            {16, "qr10X14", "10×14英寸", 254, 355.6},
    {17, "qr11X17", "11×17英寸", 279.4, 431.8},    {18, "Note", "便笺纸", 215.9, 279.4},
    {19, "Env9", "9号信封", 98.4, 225.4},          {20, "Env10", "10号信封", 104.8, 241.3},
    {21, "Env11", "11号信封", 114.3, 263.5},       {22, "Env12", "12号信封", 120.65, 279.4},
    {23, "Env14", "14号信封", 127, 292.1},         {24, "CSheet", "C型纸", 431.8, 558.8},
    {25, "DSheet", "D型纸", 558.8, 863.6},         {26, "ESheet", "E型纸", 863.6, 1117.6},
    {27, "Custom", "自定义", 0, 0},
};

// The pointer leads into the constant table and stays valid for the whole run; callers turn
// nullptr into an empty name or size.
const Paper* findPaper(int code) {
    for (const Paper& p : kPapers)
        if (p.code == code) return &p;
    return nullptr;
}

bool hasFamily(const QString& family) {
    // The list is read once, at the first call, so fonts installed later are not seen. Qt's font
    // database needs the GUI application to exist by then.
    static const QStringList families = QFontDatabase::families();
    return families.contains(family);
}
}  // namespace

QString PaperCodeName(int code) {
    const Paper* p = findPaper(code);
    return p ? QString::fromLatin1(p->name) : QString();
}

QString PaperShownName(int code) {
    const Paper* p = findPaper(code);
    return p ? QString::fromUtf8(p->shown) : QString();
}

QSizeF PaperCodeSizeMm(int code) {
    const Paper* p = findPaper(code);
    // The custom row has width 0 and returns the default QSizeF, which is -1 × -1 and therefore
    // invalid. PaperPageSize relies on that to tell that it must use another size.
    return p && p->width > 0 ? QSizeF(p->width, p->length) : QSizeF();
}

QPageSize PaperPageSize(int code, const QSizeF& customMm) {
    // The size is chosen in three steps: the code's own, then customMm, then A4. Code 9 gives 210
    // × 297 whatever customMm says, while code 27 with 80 × 200 gives 80 × 200.
    QSizeF mm = PaperCodeSizeMm(code);
    if (!mm.isValid()) mm = customMm;
    // isValid accepts a side of 0, so isEmpty is needed to turn away a size such as 80 × 0.
    if (!mm.isValid() || mm.isEmpty()) mm = QSizeF(210, 297);
    // Fuzzy: a size that is a standard paper travels to the printer under that paper's name.
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

// A design name in the table is replaced by its local face even when the design face itself is
// installed. If that local face is missing, the sans CJK face is used. A name outside the table is
// kept when installed and otherwise becomes the serif CJK face.
QString ReportFontFamily(const QString& designName) {
    struct Face {
        const char* design;
        const char* local;
    };
    static const Face kFaces[] = {
        {"宋体", "Noto Serif CJK SC"},         {"新宋体", "Noto Sans Mono CJK SC"},  {"仿宋_GB2312", "Noto Serif CJK SC"},
        {"楷体_GB2312", "Noto Serif CJK SC"},  {"黑体", "Noto Sans CJK SC"},      {"Arial Narrow", "Liberation Sans Narrow"},
        {"Arial", "Liberation Sans"},          {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    };
    for (const Face& f : kFaces)
        if (designName == QString::fromUtf8(f.design)) {
            const QString local = QString::fromUtf8(f.local);
            return hasFamily(local) ? local : QStringLiteral("Noto Sans CJK SC");
        }
    return hasFamily(designName) ? designName : QStringLiteral("Noto Serif CJK SC");
}

std::unique_ptr<QPrinter> NewPdfPrinter(const QString& fileName, const QPageSize& size, QPageLayout::Orientation orientation) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    // Full page mode together with zero margins puts the origin at the corner of the paper, not of
    // the printable area, so positions count from the paper's edge.
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(size, orientation, QMarginsF()));
    return printer;
}

std::unique_ptr<QPrinter> NewDefaultPrinter(const QPageSize& size, QPageLayout::Orientation orientation) {
    if (!PrintersInstalled()) return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    // Set up as for the PDF printer, so a layout gets the same origin on paper as in a file.
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(size, orientation, QMarginsF()));
    return printer;
}

bool RunPrinterSetup(QPrinter& printer, QWidget* parent) {
    if (!PrintersInstalled()) return false;
    QPrintDialog dialog(&printer, parent);
    // The dialog stores the accepted choices in the caller's printer, so the same object must be
    // used for the printing that follows.
    return dialog.exec() == QDialog::Accepted;
}

bool OpenPrinterSettings(QWidget* parent) {
    if (!PrintersInstalled()) return false;
    QPrinter printer(QPrinterInfo::defaultPrinter());
    QPrintDialog dialog(&printer, parent);
    dialog.exec();
    // The result tells that the dialog was shown, not that it was accepted. The printer object is
    // local and goes with the call.
    return true;
}
