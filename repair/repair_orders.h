#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Repair orders (bCarFix) and their service rows (bCarSubFix) of the current unit: taken in
// state "I" (报修) under the unit's numbers, changed, deleted while nothing uses them.

// One service row of an order as the window holds it.
struct TRepairLine {
    int rowNo = 0;   // the grid row it stands on: the saved RowNo
    QString materialID, name, workItem, fixMan, remark, conSign, keepFixPeriod;
    double workFee = 0;
};

// The header of an order.
struct TRepairOrder {
    int fixID = 0;   // 0 for a new order
    QString fixNo, fixYearNo;
    QString clientID, sendCarMan, carComName, carComAbbr, getCarMan, carType, carNo, tel, mobile, postAddr, carColor;
    QString receptMan, checkMan, sendMan, workMan, remark, engineNo, vinNo, liveOil, innerFace, followSlave;
    QString clientTypeID, isCareWarn = QStringLiteral("N");
    int fixModeID = 0;
    double carKM = 0;
    QDate getCarDate, upCarDate, goCarDate, returnDate;
    QList<TRepairLine> lines;
};

// The 34 accessories of 随车附件, in the order of their marks in FollowSlave.
const QStringList& AccessoryNames();
// FollowSlave: character N is "1" when accessory N was found.  Reading a shorter text ticks only
// the accessories it covers.
QString FollowSlaveText(const QList<bool>& ticked);
bool AccessoryTicked(const QString& followSlave, int n);   // n from 1

// The text the views show for a state letter: "已结算", "已领料", else "报修".
QString RepairStateText(const QString& state);

// The next numbers a new order of this client type would take (nothing is taken).
QString PreviewFixNo(const QString& clientTypeName, const QDate& date);
QString PreviewFixYearNo(const QDate& date);

// A new order: its number (by the client type on the business date), its yearly number (by
// the report date), its key and its rows in one transaction; the order's Fix_ID and numbers
// are written back.  Throws SqlError.
void SaveNewRepairOrder(TRepairOrder& order, const QString& clientTypeName, const QDate& businessDate, const QString& inputMan);
// A changed order: its header, its service rows replaced by those given, the car of its
// requisitions, and, when `ownerChanged`, the owner of its requisitions and settlement rows:
// one transaction.  Throws SqlError.
void SaveRepairOrderChanges(const TRepairOrder& order, bool ownerChanged);
// Why the order may not be deleted ("" when it may): settled, or used by a requisition.
QString RepairOrderDeleteRefusal(const QString& fixNo);
// The order and its service rows, in one transaction.  Throws SqlError.
void DeleteRepairOrder(int fixID);
// The order of the unit with this number (fixID 0 when there is none), with its rows.
TRepairOrder LoadRepairOrder(const QString& fixNo);
// The first requisition number of the order ("" when none).
QString RequisitionOfOrder(const QString& fixNo);
