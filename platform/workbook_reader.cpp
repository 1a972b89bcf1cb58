// Workbooks read without an office program: .xlsx through minizip and QXmlStreamReader,
// .xls through freexl.
#include "platform/workbook_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <freexl.h>
#include <minizip/unzip.h>

namespace {
// Fifteen significant digits hide the rounding of a binary double: 0.30000000000000004 comes out
// as "0.3". From 1e15 up, the 'g' format turns to an exponent, "1e+15".
QString numberText(double x) { return QString::number(x, 'g', 15); }

// Grows the table only as far as a filled cell needs, so rows may differ in length. On an empty
// table, row 2 and column 1 give two empty rows and a third of two cells. A column out of range is
// dropped, while the row is not checked: callers must pass one that is not negative and is below
// their limit.
void putCell(QList<QStringList>& rows, int row, int col, const QString& text, int maxCols) {
    if (col < 0 || col >= maxCols) return;
    while (rows.size() <= row) rows.append(QStringList());
    QStringList& r = rows[row];
    while (r.size() <= col) r.append(QString());
    r[col] = text;
}

// ---------------------------------------------------------------- .xls

bool readXls(const QString& fileName, int maxRows, int maxCols, QList<QStringList>& rows, QString& error) {
    const void* handle = nullptr;
    const QByteArray path = QFile::encodeName(fileName);
    if (freexl_open(path.constData(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        error = QStringLiteral("不是可读的Excel 97-2003工作簿（.xls）");
        return false;
    }
    unsigned int rowCount = 0;
    unsigned short colCount = 0;
    // The sheet has to be selected first, since the dimensions and the cell reads below refer to
    // the active one.
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rowCount, &colCount) != FREEXL_OK) {
        freexl_close(handle);
        error = QStringLiteral("工作簿中没有可读的工作表");
        return false;
    }
    const unsigned int lastRow = std::min<unsigned int>(rowCount, unsigned(maxRows));
    const unsigned short lastCol = std::min<unsigned short>(colCount, static_cast<unsigned short>(maxCols));
    for (unsigned int r = 0; r < lastRow; ++r) {
        for (unsigned short c = 0; c < lastCol; ++c) {
            FreeXL_CellValue cell;
            // One unreadable cell is left blank and does not fail the sheet.
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) continue;
            QString text;
            switch (cell.type) {
                case FREEXL_CELL_INT: text = QString::number(cell.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = numberText(cell.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                // Dates and times arrive from freexl as text, like strings. fromUtf8 copies them,
                // so nothing in rows depends on the handle once it is closed.
                case FREEXL_CELL_TIME: text = QString::fromUtf8(cell.value.text_value); break;
                default: break;
            }
            // Null and unhandled cell types leave the text empty and are skipped here, so blank
            // cells at the end of a row or sheet add nothing to rows.
            if (!text.isEmpty()) putCell(rows, int(r), c, text, maxCols);
        }
    }
    freexl_close(handle);
    return true;
}

// ---------------------------------------------------------------- .xlsx

class Zip {
public:
    explicit Zip(const QString& fileName) : zip_(unzOpen64(QFile::encodeName(fileName).constData())) {}
    ~Zip() {
        if (zip_) unzClose(zip_);
    }
    bool isOpen() const { return zip_ != nullptr; }
    // The bytes of a part; empty when the part is missing or unreadable.
    QByteArray part(const QString& name) {
        QByteArray data;
        // The 2 asks minizip to ignore case in the part's name.
        if (unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK) return data;
        char buffer[65536];
        for (int n; (n = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0;) data.append(buffer, n);
        unzCloseCurrentFile(zip_);
        return data;
    }

private:
    unzFile zip_;
};

// "BC12" gives column 54 (from 0); -1 when the reference has no letters.
int columnOf(QStringView ref) {
    int col = 0, letters = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter()) break;
        // Letters are digits from 1 to 26, without a zero, so that "A" and "AA" differ. For "BC",
        // B gives 2, then C gives 2 * 26 + 3 = 55, and the step down to counting from 0 makes it
        // 54; "AA" gives 26.
        col = col * 26 + (ch.toUpper().unicode() - 'A' + 1);
        ++letters;
    }
    return letters == 0 ? -1 : col - 1;
}

// Cells refer to these strings by position, so each si element must add exactly one entry, even an
// empty one, or the later indexes would shift. A string in several formatted runs has several t
// elements, which are joined; the phonetic hints under rPh are not part of the text and are left
// out.
QStringList sharedStrings(const QByteArray& xml) {
    QStringList strings;
    QXmlStreamReader x(xml);
    QString current;
    bool inPhonetic = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("si")) current.clear();
            else if (x.name() == QLatin1String("rPh")) inPhonetic = true;
            else if (x.name() == QLatin1String("t") && !inPhonetic) current += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("si")) strings << current;
            else if (x.name() == QLatin1String("rPh")) inPhonetic = false;
        }
    }
    return strings;
}

// The part of the workbook's first sheet ("xl/worksheets/sheet1.xml").
QString firstSheetPart(Zip& zip) {
    // Two steps lead to the part: the first sheet element of the workbook gives a relationship id,
    // and the relationships part gives that id's target. When either is missing, the usual name is
    // returned.
    QString relId;
    QXmlStreamReader book(zip.part(QStringLiteral("xl/workbook.xml")));
    while (!book.atEnd() && relId.isEmpty()) {
        book.readNext();
        if (book.isStartElement() && book.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute& a : book.attributes())
                if (a.name() == QLatin1String("id")) relId = a.value().toString();
    }
    QXmlStreamReader rels(zip.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd() && !relId.isEmpty()) {
        rels.readNext();
        if (!rels.isStartElement() || rels.attributes().value(QLatin1String("Id")) != relId) continue;
        QString target = rels.attributes().value(QLatin1String("Target")).toString();
        // A target starting with a slash counts from the root of the zip, where entries have no
        // leading slash; any other is relative to xl/. So "/xl/worksheets/sheet2.xml" and
        // "worksheets/sheet2.xml" name the same part.
        return target.startsWith('/') ? target.mid(1) : QStringLiteral("xl/") + target;
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

bool readXlsx(const QString& fileName, int maxRows, int maxCols, QList<QStringList>& rows, QString& error) {
    Zip zip(fileName);
    if (!zip.isOpen()) {
        error = QStringLiteral("不是可读的Excel工作簿（.xlsx）");
        return false;
    }
    // A workbook without shared strings has no such part; the list is then empty and the reading
    // goes on.
    const QStringList strings = sharedStrings(zip.part(QStringLiteral("xl/sharedStrings.xml")));
    const QByteArray sheet = zip.part(firstSheetPart(zip));
    if (sheet.isEmpty()) {
        error = QStringLiteral("工作簿中没有可读的工作表");
        return false;
    }
    QXmlStreamReader x(sheet);
    // Positions are optional in the XML, so the last row and column are remembered and counted on
    // from. Starting at -1 makes the first unnumbered row or cell 0.
    int row = -1, col = -1;
    QString type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("row")) {
            const QStringView r = x.attributes().value(QLatin1String("r"));
            // Sheet rows count from 1: r="5" is row 4 here. A number that cannot be parsed gives
            // -1, and the check before putCell then drops the row's cells.
            row = r.isEmpty() ? row + 1 : r.toInt() - 1;
            // Rows come in ascending order, so the first one past the limit ends the reading.
            if (row >= maxRows) break;
            col = -1;
        } else if (x.name() == QLatin1String("c")) {
            const QStringView ref = x.attributes().value(QLatin1String("r"));
            const int at = columnOf(ref);
            col = at >= 0 ? at : col + 1;
            // Kept until the cell's value element arrives, as it decides how that value is read.
            type = x.attributes().value(QLatin1String("t")).toString();
        } else if (x.name() == QLatin1String("v") || (x.name() == QLatin1String("t") && type == QLatin1String("inlineStr"))) {
            const QString v = x.readElementText();
            QString text;
            // For this type the value is an index into the shared strings; one past the end gives
            // an empty text and leaves the cell blank.
            if (type == QLatin1String("s")) text = strings.value(v.toInt());
            else if (type == QLatin1String("b")) text = v == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            else if (type.isEmpty() || type == QLatin1String("n")) {
                // A stored 0.30000000000000004 becomes "0.3", as in .xls; what does not parse as a
                // number is kept as it stands.
                bool ok = false;
                const double d = v.toDouble(&ok);
                text = ok ? numberText(d) : v;
            } else text = v;
            if (row >= 0 && !text.isEmpty()) putCell(rows, row, col, text, maxCols);
        }
    }
    // Leaving the loop at maxRows sets no error. XML that ends too early keeps the cells read so
    // far, while any other XML error fails the sheet.
    if (x.hasError() && x.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        error = QStringLiteral("工作表内容损坏：") + x.errorString();
        return false;
    }
    return true;
}
}  // namespace

bool ReadFirstSheet(const QString& fileName, int maxRows, int maxCols, QList<QStringList>& rows, QString& error) {
    rows.clear();
    error.clear();
    if (!QFileInfo::exists(fileName)) {
        error = QStringLiteral("文件不存在：") + fileName;
        return false;
    }
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("文件无法打开：") + f.errorString();
        return false;
    }
    // A file shorter than this simply does not match and goes to readXls, which reports it.
    const QByteArray magic = f.read(4);
    f.close();
    // The content decides, not the name: a zip is .xlsx, a compound file .xls.
    const bool ok = magic.startsWith("PK") ? readXlsx(fileName, maxRows, maxCols, rows, error)
                                           : readXls(fileName, maxRows, maxCols, rows, error);
    // Rows stored before the failure are dropped, so false comes with an empty table.
    if (!ok) rows.clear();
    return ok;
}
