// The stock-in row: the batch it adds to the unit's stock, written by the stock-in and by the
// stock check's levelling alike.
#include "goods/stock_in_rows.h"

#include "common/document_values.h"
#include "common/value_format.h"

double TaxedPrice(double price, double rate) {
    return RoundAmount((1 + rate) * price);
}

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

QString InsertStockInRow(SqlTransaction& tx, const TStockInHead& h, const QString& no, const TStockInLine& l) {
    using namespace document_values;
    const QVariantList v{h.unit, ymd(h.inDate), no, l.goods, h.invoiceNo, l.num, 0, l.price, l.taxRate,
                         TaxedPrice(l.price, l.taxRate), h.payEndDays.toInt(), day(h.shouldPayDate), QString(),
                         h.supplier, h.remark, h.inName, l.storeID.toInt(), l.batchNo, l.validDate, h.inputMan,
                         day(h.entryDate), h.hour, h.amtMode, day(l.createDate), l.faceQuali, l.chkConclu, h.headOutNo,
                         h.billType.toInt(), 1, l.rowRemark, h.chkMan, h.keepMan, h.accMan, h.buyMan, h.auditMan,
                         day(h.auditDate), QString(h.auditState), h.orderNo, QString(), h.receiptNo, h.headNo,
                         l.preRetail, l.preJob, 0};
    QStringList marks;
    for (qsizetype i = 0; i < v.size(); ++i) marks << QStringLiteral("?");
    return tx.RepeatValue(QStringLiteral("select CUR_NO from P_AAUDITOR_I(") + marks.join(',') + ')', v).toString().trimmed();
}
