#pragma once
#include "tests/common/desktop_recorder.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

class SqlTransaction;
class TPageStore;

// The code of the print shop's goods item `i`: G001 …
inline QString code(int i) { return QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')); }

// A shop for the print tests: unit "1" 总店 with an address, the administrator logged in with
// the price rights, and sales-out documents written straight into aOutMemo.
struct PrintShop : TestDatabase {
    PrintShop();
    // `count` lines of document `no`: goods G001 …, quantity 1 + (line mod 3), price 10 + line.
    void addLines(const QString& no, int count, int firstLine = 1);
    // One line with the given price, tax rate and quantity.
    void addLine(const QString& no, int row, const QString& goods, double price, double tax, double qty);
    // Stock-in `no` of supplier S01 华北医药: `count` lines of goods G001 …, quantity 1 + (line mod 3),
    // price 10 + line, packages of 2.
    void addInLines(const QString& no, int count);
    void addInLine(const QString& no, int row, const QString& goods, double price, double qty, double oldPrice = 0);
    void writeFile(const QString& name, const QString& text) const;
    QString readFile(const QString& name) const;
    void setPrn(const QString& key, const QString& value) const;

private:
    void insertLine(SqlTransaction& tx, const QString& no, int row, const QString& goods, double price, double tax, double qty);
    int lastOrder_ = 0;   // the order key is unique in the unit
    int lastList_ = 0;    // so is the stock-in row key
};

// Quantity and amount of line i as addLines and addInLines write them.
inline double LineQty(int i) { return 1 + i % 3; }
inline double LineAmount(int i) { return (10 + i) * LineQty(i); }

// Goods lines and blank lines of a page of the last print: the printed goods names.
QStringList GoodsOnPage(const TPageStore& pages, int page);
bool PageHas(const TPageStore& pages, int page, const QString& text);
// The text of a PDF (pdftotext) without blanks, and its page count (pdfinfo).
QString PdfText(const QString& pdf);
int PdfPages(const QString& pdf);

// A print test: the shop, the desktop that records what would open, and the dialog's stored
// settings at a number of lines a page.
struct PrintedBills : ::testing::Test {
    PrintShop shop;
    DesktopRecorder desktop;
    // Document `no` printed straight away in `style` of `kind` ("出库单", "入库单") with the
    // dialog's stored settings, over the caller's select `sql`; the pages printed.
    const TPageStore& printStyle(const QString& kind, const QString& style, const QString& no, const QString& sql = {});
    // `rows` lines a page and the title `title` for the kind, every page at that count.
    void linesAPage(const QString& kind, int rows, const QString& title);
};
