// The stock-in row: the batch it adds to the unit's stock, written by the stock-in and by the
// stock check's levelling alike.
#include "goods/stock_in_rows.h"

#include "common/document_values.h"
#include "common/value_format.h"

#include <QSqlQuery>

double TaxedPrice(double price, double rate) {
    return RoundAmount((1 + rate) * price);
}

// Fields not set here, such as taxRate, keep their TStockInLine defaults, and rowValues still
// sends them.
TStockInLine StockInBatchLine(const QString& goods, double num, double price, const QString& storeID, const QString& batchNo,
                              const QString& validDate, const QString& createDate) {
    TStockInLine l;
    l.goods = goods;
    l.num = num;
    l.price = price;
    l.storeID = storeID;
    l.batchNo = batchNo;
    l.validDate = validDate;
    l.createDate = createDate;
    return l;
}

namespace {
// The values of P_AAUDITOR_I, in its order, before the optional row key and position.
QVariantList rowValues(const TStockInHead& h, const QString& no, const TStockInLine& l) {
    using namespace document_values;
    // The values bind by position, so order and count must match the procedure; toInt turns empty
    // or non-numeric text into 0.
    return {h.unit, ymd(h.inDate), no, l.goods, h.invoiceNo, l.num, 0, l.price, l.taxRate,
            TaxedPrice(l.price, l.taxRate), h.payEndDays.toInt(), day(h.shouldPayDate), QString(),
            h.supplier, h.remark, h.inName, l.storeID.toInt(), l.batchNo, l.validDate, h.inputMan,
            day(h.entryDate), h.hour, h.amtMode, day(l.createDate), l.faceQuali, l.chkConclu, h.headOutNo,
            h.billType.toInt(), 1, l.rowRemark, h.chkMan, h.keepMan, h.accMan, h.buyMan, h.auditMan,
            day(h.auditDate), QString(h.auditState), h.orderNo, QString(), h.receiptNo, h.headNo,
            l.preRetail, l.preJob, 0};
}

QString marks(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(',');
}

QString insertRow(SqlTransaction& tx, const QVariantList& v) {
    // One placeholder per value: 44 for a single row, 46 with the two keys appended.
    return tx.RepeatValue(QStringLiteral("select CUR_NO from P_AAUDITOR_I(") + marks(v.size()) + ')', v).toString().trimmed();
}
}  // namespace

QString InsertStockInRow(SqlTransaction& tx, const TStockInHead& h, const QString& no, const TStockInLine& l) {
    return insertRow(tx, rowValues(h, no, l));
}

QString InsertStockInRows(SqlTransaction& tx, const TStockInHead& h, const QString& no, const QList<TStockInLine>& lines) {
    // Without lines no keys are requested and the number passed in comes back unchanged.
    if (lines.isEmpty()) return no;
    QSqlQuery keys = tx.Exec(QStringLiteral("select CUR_NO, LIST_NO, AORDER_ID from P_AAUDITOR_KEYS(?,?,?,?)"),
                             {h.unit, document_values::ymd(h.inDate), no, int(lines.size())});
    // Throws before the first row is inserted.
    if (!keys.next()) throw SqlError(QStringLiteral("P_AAUDITOR_KEYS"), QStringLiteral("执行失败！返回单据号为空"));
    const QString taken = keys.value(0).toString().trimmed();
    const int list = keys.value(1).toInt(), order = keys.value(2).toInt();
    // Keys run on from the starting pair: from 5 and 100, three rows get 5/100, 6/101 and 7/102,
    // all under the number in taken.
    for (qsizetype i = 0; i < lines.size(); ++i) insertRow(tx, rowValues(h, taken, lines[i]) << list + int(i) << order + int(i));
    return taken;
}
