#pragma once
#include "sales/sale_save.h"
#include "tests/goods/stock_fixture.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// A small drugstore for sales: goods G (板蓝根颗粒 10g*20袋) with batches of 5 (2024-02-10) and
// 8 (2024-03-01), goods V (维生素C片 100片) with one batch of 20, the walk-in client gr001 and
// the member m001 with a stored-value card.  Documents are built as the sales window holds them.
class FirebirdServer;

namespace sale_fixture {

inline const QString kG = QStringLiteral("01010001");
inline const QString kV = QStringLiteral("01010002");

struct Shop {
    Shop();
    stock_fixture::Batch g1, g2, v1;
};

// The shop as the sales windows' tests open it: unit 1 总店 numbering its sales "XS;YYMM-00001",
// its warehouse 1 主仓库, ADMIN logged in as 张三 on `day` and quantities typed whole.
std::unique_ptr<Shop> OpenSalesUnit(const QDate& day);

// Sets a parameter in the table (read by the procedures) and in memory (read by the program).
void Para(const QString& key, const QString& value);
void AddClient(const QString& id, const QString& name, double cardRemain = 0, const QString& seller = QString());

TSaleLine Line(const QString& goods, double qty, double unitPrice);
// A new sale to gr001 paid in cash, amounts filled from the lines.
TSaleDoc Sale(const QList<TSaleLine>& lines, const QString& client = QStringLiteral("gr001"));
// The saved document as the reopener loads it: one line per out row, columns 31-35 filled.
TSaleDoc Reopen(const QString& no);

// Two tills on the shop's server: the goods G with one batch of `stock` and the unit's sales
// parameters, as a script, with `more` statements before its commit.
QString ServerShopScript(int stock, const QString& more = QString());
// The server started on a fresh database holding that shop; empty, or why it could not be.
QString OpenServerShop(FirebirdServer& server, const QString& password, int stock, const QString& more = QString());
// Both tills save `sale` at once while a third station holds rows in an open change
// (`holdSql`), so that they start together: the numbers saved and the refusals, or why the
// stations could not work.
struct TillRace {
    QStringList saved, refused;
    QString stations;
};
TillRace SaveOnTwoTills(FirebirdServer& server, const QString& password, const QString& holdSql, const TSaleDoc& sale);
// The same with `tills` tills, each saving `sale` salesEach times one after another.
TillRace SaveOnTills(FirebirdServer& server, const QString& password, const QString& holdSql, const TSaleDoc& sale, int tills,
                     int salesEach);

QVariant Value(const QString& sql, const QVariantList& values = {});
double CardRemain(const QString& client);
int Count(const QString& table);

}  // namespace sale_fixture
