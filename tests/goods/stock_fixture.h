#pragma once
#include "goods/stock_out.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Stock batches and out documents built the way the stock-in and sales-out saves build them.
namespace stock_fixture {

inline const QString kUnit = QStringLiteral("1");

struct Batch {
    int list = 0;
    QString inWare;
};

struct OutRow {
    int order = 0;
    int rowNo = 0;
    int list = 0;
    QString inWare;
    double num = 0;
};

// The number procedures the allocation calls, for databases that do not have them yet.
void EnsureNumbering(QSqlDatabase db);
void SetPara(const QString& key, const QString& value);
void AddGoods(const QString& id, const QString& name, const QString& pattern = QString());
// A stock-in row of its own document; dates as YYYY-MM-DD.
Batch AddBatch(const QString& goods, double inNum, const QString& inDate, int store = 1,
               const QString& batchNo = QString(), const QString& auditState = QStringLiteral("V"));
double OutNum(const Batch& b);
double BackNum(const Batch& b);
int BatchCount(const QString& goods);
QList<OutRow> OutRows(const QString& doc);
// Every batch's Out_Num equals the sum of the out rows that point at it.
void ExpectBatchesMatchOutRows();

TStockOutLine Line(const QString& goods, double qty, int store = 1);
// One document saved as the program saves it (one transaction, run again on a conflict with
// another station): each line through P_AOUTMEMO_I; throws SqlError.
QString SaveDocument(const QList<TStockOutLine>& lines, QChar outArith = 'F',
                     const QString& doc = QStringLiteral("OUT001"), QSqlDatabase db = QSqlDatabase());

}  // namespace stock_fixture
