// Stock-out allocation: the Firebird calls of the allocation procedures and the T-SQL text
// builders of the SQL Server save batches.
#include "goods/stock_out.h"

#include "core/sql_transaction.h"

#include <QRegularExpression>
#include <QVariantList>

namespace {
// The values every out row of a line carries, in the procedures' argument order.
QVariantList rowValues(const TStockOutLine& l) {
    const QVariant inputDate = l.InputDate.isValid() ? QVariant(l.InputDate) : QVariant(QDateTime::currentDateTime());
    const QVariant createDate = l.CreateDate.isValid() ? QVariant(l.CreateDate)
                                                       : QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    return {l.Quantity,   l.OutDate,   l.OutUnitPrice, l.ClientTypeID, l.OutRemark, l.RetailPrice,
            l.OutAgio,    l.InputMan,  l.OutName,      l.ClientID2,    l.StorePosID, inputDate,
            l.InputTime,  l.RowRemark, l.OBatNo,       l.OutTax,       l.BatchNo,   createDate,
            l.ProtectMonth, l.ScoreAmt};
}

QString placeholders(int n) {
    QStringList q;
    for (int i = 0; i < n; ++i) q << QStringLiteral("?");
    return q.join(',');
}
}  // namespace

QString StockOutLineFb(SqlTransaction& tx, QChar outArith, const QString& comUnitID,
                       const QString& outBaseNo, const TStockOutLine& line) {
    QVariantList values{QString(outArith), comUnitID, line.MaterialID, line.InvoiceNo, outBaseNo};
    values += rowValues(line);
    const QString sql = QStringLiteral("select CUR_NO from P_AOUTMEMO_I(") + placeholders(values.size()) + ')';
    const QString no = tx.Value(sql, values).toString().trimmed();
    // A line that comes back without a number was not written: never pass it as saved.
    if (no.isEmpty()) throw SqlError(sql, QStringLiteral("执行失败！返回单据号为空"));
    return no;
}

void StockOutEditLineFb(SqlTransaction& tx, QChar outArith, const QString& comUnitID, int listNo,
                        const QString& inWareNo, int orderID, QChar auditState,
                        const QString& outBaseNo, const TStockOutLine& line) {
    QVariantList values{QString(outArith), comUnitID, listNo, inWareNo, orderID, QString(auditState),
                        line.MaterialID, line.InvoiceNo, outBaseNo};
    values += rowValues(line);
    tx.Value(QStringLiteral("select CUR_NO from P_AOUTMEMO_E(") + placeholders(values.size()) + ')', values);
}

QString StockOutRefusal(const SqlError& error) {
    // Firebird reports a user exception as "exception N - E_STOCK_OUT - <text> - At procedure ...".
    static const QRegularExpression re(QStringLiteral("E_STOCK_OUT\\s*-\\s*(.*?)\\s*(?:-\\s*At (?:procedure|block)|$)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(error.message);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}
