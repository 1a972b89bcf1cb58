#pragma once
#include "sales/sale_save.h"
#include "tests/goods/stock_fixture.h"

#include <QString>
#include <QVariant>

// A small drugstore for sales: goods G (板蓝根颗粒 10g*20袋) with batches of 5 (2024-02-10) and
// 8 (2024-03-01), goods V (维生素C片 100片) with one batch of 20, the walk-in client gr001 and
// the member m001 with a stored-value card.  Documents are built as the sales window holds them.
namespace sale_fixture {

inline const QString kG = QStringLiteral("01010001");
inline const QString kV = QStringLiteral("01010002");

struct Shop {
    Shop();
    stock_fixture::Batch g1, g2, v1;
};

// Sets a parameter in the table (read by the procedures) and in memory (read by the program).
void Para(const QString& key, const QString& value);
void AddClient(const QString& id, const QString& name, double cardRemain = 0, const QString& seller = QString());

TSaleLine Line(const QString& goods, double qty, double unitPrice);
// A new sale to gr001 paid in cash, amounts filled from the lines.
TSaleDoc Sale(const QList<TSaleLine>& lines, const QString& client = QStringLiteral("gr001"));
// The saved document as the reopener loads it: one line per out row, columns 31-35 filled.
TSaleDoc Reopen(const QString& no);

QVariant Value(const QString& sql, const QVariantList& values = {});
double CardRemain(const QString& client);
int Count(const QString& table);

}  // namespace sale_fixture
