#pragma once
#include "core/sql_transaction.h"
#include "goods/typed_goods.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

// The three pre-sales documents: a quotation, a contract and a reservation.  Each is the set of
// its table's rows that share a number; the header repeats on every row.
enum class PresaleKind { Price, Pact, Hold };

// What a kind is called in its table.
struct PresaleTable {
    QString table;        // "aOutPrice"
    QString number;       // "Price_No"
    QString date;         // "Price_Date"
    QString quantity;     // "Price_Num"
    QString duty;         // "Price_Name"
    QString state;        // "Price_State"
    QString delivered;    // "Deliver_Num", "OutH_Num"; empty for a quotation
    QString counterKind;  // "Price": the unit's number format and counters
    QString word;         // "报价单": "此报价单已被出库表使用，不能删除！"
};
const PresaleTable& TableOf(PresaleKind kind);

// A contract's terms, stored by their columns on every row.
inline const QStringList kContractTerms{
    QStringLiteral("Pact_Name"),    QStringLiteral("Pact_Addr"),   QStringLiteral("SupplierCom_ID"),
    QStringLiteral("Quali_Term"),   QStringLiteral("Deliver_Addr"), QStringLiteral("TrafficMode_ID"),
    QStringLiteral("Traffic_Fee"),  QStringLiteral("Traffic_Desc"), QStringLiteral("Bad_Cacu"),
    QStringLiteral("Pack_Recy"),    QStringLiteral("Check_Doubt"),  QStringLiteral("Bak_Serve"),
    QStringLiteral("Settle_Term"),  QStringLiteral("Pact_Affix"),   QStringLiteral("Fell_Duty"),
    QStringLiteral("Bother_Solve"), QStringLiteral("Other_Matter")};

struct TPresaleHead {
    PresaleKind kind = PresaleKind::Price;
    QString unit;
    QString no;            // empty for a new document: drawn in its save
    QDate date;
    QString bizType, clientType, client;
    QString duty;          // 负责人
    QString remark;
    QString inputMan;      // the operator
    QString entryDate;     // 'YYYY-MM-DD'
    double amount = 0;     // the document's total, written onto line 1
    QVariantMap terms;     // a contract's terms by column (kContractTerms)
    int holdDays = 0;      // a reservation's days and warehouse
    QString storeID;
    bool checkHolds = false;    // other reservations hold stock (ViewHold)
    bool auditedStock = false;  // only audited stock-in counts (Need_InAudit)
    QString pactPrefix;         // a contract numbered by its client's prefix: that prefix
};

struct TPresaleLine {
    QString listNo;        // a saved row's key; empty for a new row
    QString goods;
    double num = 0, retailPrice = 0, agio = 0, unitPrice = 0;
    QString remark;
    QDate deliverDate;     // a contract row's delivery date; invalid: none
    // Concise mode: goods typed by name, found or created inside the save (Firebird).
    bool isTyped = false;
    TypedGoods typed;
};

// A save the documents' own rules refuse; the message is ready for the operator.
class PresaleRefused : public SqlError {
public:
    explicit PresaleRefused(const QString& message) : SqlError(QString(), message) {}
};

// Firebird: each save is one transaction, run again when another station's change meets it;
// throws SqlError after rolling back.  A new document gives its number.
QString SaveNewPresale(QSqlDatabase db, const TPresaleHead& head, const QList<TPresaleLine>& lines);
void SaveModifiedPresale(QSqlDatabase db, const TPresaleHead& head, const QList<TPresaleLine>& lines);
// A whole document; refused (PresaleRefused) while a sales-out row names it.
void DeletePresale(QSqlDatabase db, PresaleKind kind, const QString& unit, const QString& no);
QString PresaleUsedMessage(PresaleKind kind);

// Why a reservation of `qty` may not take goods (`what`: name and pattern) of which the
// warehouse holds `stock` and other reservations `held`; "" when it may.
QString HoldRefusal(const QString& what, double stock, double held, double qty);
// The rows of a new document inserted in the caller's transaction; gives the number.
QString InsertPresale(SqlTransaction& tx, const TPresaleHead& head, const QList<TPresaleLine>& lines);

// SQL Server: the same saves as one batch each, values quoted.
QString NewPresaleMsText(const TPresaleHead& head, const QList<TPresaleLine>& lines);
QString ModifiedPresaleMsText(const TPresaleHead& head, const QList<TPresaleLine>& lines);
// The state rule of a contract or a reservation as SQL Server statements.
QString PresaleStateMsText(PresaleKind kind, const QString& unit, const QString& no);
