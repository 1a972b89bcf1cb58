/*
 * Seeds a test database with a shop and its sales-out and stock-in rows, then reads back what
 * printing them gives. Constructing PrintShop sets the unit row and the global operator and date;
 * its add methods write the rows, with two counters running on across documents so that row keys
 * don't repeat. PrintedBills stores style and page settings first, prints, and hands back pages
 * that GoodsOnPage and PageHas search. PdfText and PdfPages question a finished PDF through
 * external programs instead.
 */
#include "tests/printing/print_shop.h"

#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "layouts/engine/page_store.h"
#include "printing/bill_frame.h"
#include "printing/print_services.h"
#include "printing/print_styles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

PrintShop::PrintShop() {
    SqlExec(MainDatabase(), "insert into cComUnit (ComUnit_ID, ComUnit_Name, Post_Addr, Tel) values ('1', '总店', '北京路8号', '010-1234')");
    DBVarObj->CurComUnitID = "1";
    DBVarObj->CurComUnitName = "总店";
    CurOperator.OperatorID = "ADMIN";
    CurOperator.OperatorName = "王店长";
    CurOperator.P1 = CurOperator.P2 = true;
    MVars->LogDate = QDate(2024, 3, 5);
}

void PrintShop::addLine(const QString& no, int row, const QString& goods, double price, double tax, double qty) {
    SqlTransaction tx(MainDatabase());
    insertLine(tx, no, row, goods, price, tax, qty);
    tx.Commit();
}

// Writes through the caller's transaction and leaves the commit to it, so a single line and a long
// document share this code.
void PrintShop::insertLine(SqlTransaction& tx, const QString& no, int row, const QString& goods, double price, double tax, double qty) {
    tx.Exec("update or insert into aMaterial (Material_ID, Material_Name) values (?, ?) matching (Material_ID)", {goods, "药品" + goods});
    // Order_ID comes from the shop's counter and runs on across documents; the batch number comes
    // from the row, so row 3 gets batch B3 in any document.
    tx.Exec("insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, Client_ID2, Client_Name, oBillType_ID, "
            "PerOut_Date, Out_UnitPrice, Out_Tax, PerOut_Num, Batch_No) values ('1', ?, ?, ?, ?, 'C01', '仁和诊所', 1, '2024-03-05', ?, ?, ?, ?)",
            {no, ++lastOrder_, row, goods, price, tax, qty, "B" + QString::number(row)});
}

void PrintShop::addInLine(const QString& no, int row, const QString& goods, double price, double qty, double oldPrice) {
    SqlExec(MainDatabase(), "update or insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name, Post_Addr, Tel, linkMan_Name, "
                            "Provider_Bank, Bank_AccNo) values ('1', 'S01', '华北医药', '石家庄中华路1号', '0311-888', '李经理', "
                            "'工商银行', '6222001') matching (ComUnit_ID, SupplierCom_ID)");
    // Goods written again are updated, so the retail price follows the last call: price 11 gives
    // 16.5.
    SqlExec(MainDatabase(), "update or insert into aMaterial (Material_ID, Material_Name, Gen_Name, Pack_Num, Retail_Price) "
                            "values (?, ?, ?, 2, ?) matching (Material_ID)",
            {goods, "药品" + goods, "通用" + goods, price * 1.5});
    SqlExec(MainDatabase(),
            "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Unit_Price, OldIn_Price, "
            "Supplier_Com, In_Name, Buy_Man, Batch_No, Valid_Date, InRemark, Head_No, iBillType_ID) "
            "values ('1', ?, ?, ?, '2024-03-05', ?, ?, ?, ?, 'S01', '赵经办', '钱采购', ?, '2026-12-31', '首批到货', ?, 1)",
            {++lastList_, no, row, goods, qty, price, oldPrice, "P" + QString::number(row), "TJ" + no});
}

void PrintShop::addInLines(const QString& no, int count) {
    for (int i = 1; i <= count; ++i) addInLine(no, i, QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), 10 + i, 1 + i % 3);
}

void PrintShop::addLines(const QString& no, int count, int firstLine) {
    // One transaction: a long document is written at once.
    SqlTransaction tx(MainDatabase());
    // Row and goods both follow the line number: firstLine 11 with count 2 writes rows 11 and 12
    // with G011 and G012.
    for (int i = firstLine; i < firstLine + count; ++i)
        insertLine(tx, no, i, QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), 10 + i, 13, 1 + i % 3);
    tx.Commit();
}

void PrintShop::writeFile(const QString& name, const QString& text) const {
    QFile f(home() + name);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
}

QString PrintShop::readFile(const QString& name) const {
    QFile f(home() + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

void PrintShop::setPrn(const QString& key, const QString& value) const { DBVarObj->WriteAPara("Prn", key, value); }

// Pages count from 1 here and from 0 in the store. The prefix fits the names insertLine and
// addInLine give to goods whose code begins with G.
QStringList GoodsOnPage(const TPageStore& pages, int page) {
    QStringList names;
    for (const QString& t : pages.pageTexts(page - 1))
        if (t.startsWith(QStringLiteral("药品G"))) names << t;
    return names;
}

// The text has to equal a whole text of the page; a part of one doesn't match.
bool PageHas(const TPageStore& pages, int page, const QString& text) { return pages.pageTexts(page - 1).contains(text); }

// Line breaks are kept, so a text that wraps in the PDF isn't found in one piece. Without output
// from pdftotext the result is empty.
QString PdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-raw", pdf, "-"});
    p.waitForFinished(60000);
    // Qt's PDF writer names a glyph that a radical shares with an ideograph after the radical
    // (⾏ for 行, ⻚ for 页): read them as the ideographs they print.
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // Normalizing turns ⾏ into 行 but leaves these supplement radicals as they are, since Unicode
    // gives them no compatibility mapping.
    const struct {
        char16_t radical, ideograph;
    } supplement[] = {{u'\u2EDA', u'页'}, {u'\u2ED3', u'长'}, {u'\u2ED4', u'门'}, {u'\u2ECB', u'车'}, {u'\u2EC5', u'见'},
                      {u'\u2EC9', u'贝'}, {u'\u2EE2', u'马'}, {u'\u2EDB', u'风'}, {u'\u2EDC', u'飞'}, {u'\u2ED9', u'韦'}};
    for (const auto& s : supplement) text.replace(QChar(s.radical), QChar(s.ideograph));
    // Blanks inside a text are positions, not characters, in the PDF.
    return text.remove(' ').remove('\t');
}

int PdfPages(const QString& pdf) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(60000);
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

const TPageStore& PrintedBills::printStyle(const QString& kind, const QString& style, const QString& no, const QString& sql) {
    shop.writeFile(QString::fromLatin1(FindPrintKind(kind)->styleFile) + ".emd", style + "\n");
    // Emptying the kept pages first keeps an earlier print from passing for this one if nothing
    // gets printed.
    KeepBillPages(TPageStore());
    PrintBill(kind, sql, no, QString(), 'P');
    return LastBillPages();
}

void PrintedBills::linesAPage(const QString& kind, int rows, const QString& title) {
    // A column name can't be bound as a value, so the side is put into the SQL text: 入库单 sets
    // RowCount_In and Title_In, any other kind the Out pair.
    const QString side = kind == QStringLiteral("入库单") ? QStringLiteral("In") : QStringLiteral("Out");
    SqlExec(MainDatabase(), QStringLiteral("update cComUnit set RowCount_%1=?, Title_%1=? where ComUnit_ID='1'").arg(side), {rows, title});
    shop.writeFile("MaxPrnRow.emd", "Y\n");
}
