// Vehicle orders: the month's number and the receivable written in the order's transaction.
#include "repair/vehicle_orders.h"

#include "core/dbvar.h"
#include "core/sql_transaction.h"

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>

namespace {
// Stores, loads and deletes the current unit's vehicle orders, keeping each bCarPre row in step
// with a receivable in aShouldGet. The two are linked by the order number, which the receivable
// holds in OutListNo. Writing goes through the caller's transaction, so both rows stand or fall
// together, while loading reads directly from the main database. Missing dates are swapped for a
// placeholder on the way in and turned back into invalid dates on the way out.
QString unit() { return DBVarObj->CurComUnitID; }
// The empty date of a vehicle order is 1900-01-01, which the view shows as none.
QDate stored(const QDate& d) { return d.isValid() ? d : QDate(1900, 1, 1); }
// Undoes stored(): any date up to the end of 1900 counts as none, so 1900-01-01 comes back invalid
// while 1901-01-01 is kept.
QDate read(const QVariant& v) {
    const QDate d = v.toDate();
    return d.isValid() && d.year() > 1900 ? d : QDate();
}
// What the buyer has paid of the order: the deposit, never above the total.
double received(const TVehicleOrder& o) { return std::clamp(o.prePay, 0.0, std::max(o.allAmt, 0.0)); }

// The values are bound by position, so their order must match kOrderColumns exactly, 20 of each. A
// new column has to go into both at the same place.
QVariantList orderValues(const TVehicleOrder& o) {
    return {o.date, o.buyName, o.prePay, o.num, o.unitPrice, o.carType, o.carStatus, o.plateName, o.plateFee, o.allAmt, o.tel,
            o.idNo, stored(o.pickDate), o.addr, o.content, o.statement, o.buySignName, stored(o.buySignDate), o.comName,
            stored(o.comSignDate)};
}
// The insert uses this list as it is and the update splits it at the commas, so it must stay plain
// column names without spaces.
const char kOrderColumns[] = "CarPre_Date,Buy_Name,PrePay_Amt,Pre_Num,UnitPrice,Car_Type,Car_Status,Plate_Name,Plate_Fee,All_Amt,"
                             "Tel,IDNo,Pick_Date,Addr,Content,Statement,BuySign_Name,BuySign_Date,Com_Name,ComSign_Date";
}  // namespace

double VehicleOrderTotal(double num, double unitPrice, double plateFee) { return num * unitPrice + plateFee; }

// An empty number selects the insert path, any other the update path. The input man and time of
// the order are written only on insert; a change leaves them as they were.
QString SaveVehicleOrder(SqlTransaction& tx, const TVehicleOrder& o, const QString& inputMan) {
    QString no = o.no.trimmed();
    const QString inputDate = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    {
        if (no.isEmpty()) {
            // The month comes from the order date, not from today: an order dated 2024-03-15 gets
            // the head "2403-". Changing the date later does not renumber it.
            const QString head = o.date.toString(QStringLiteral("yyMM")) + QLatin1Char('-');
            no = tx.Value(QStringLiteral("select NewNo from P_NextCounterNo(?, 'CarPre', ?, ?, 3, 'bCarPre', 'CarPre_No', '', 1)"),
                          {unit(), head, head})
                     .toString()
                     .trimmed();
            // Throwing here stops the save before either row is written.
            if (no.isEmpty()) throw SqlError(QStringLiteral("P_NextCounterNo"), QStringLiteral("没有取得新的订购单号"));
            // Needs 24 placeholders: the unit and number, the 20 order values, then the input man
            // and time.
            tx.Exec(QStringLiteral("insert into bCarPre(ComUnit_ID,CarPre_No,") + QLatin1String(kOrderColumns) +
                        QStringLiteral(",Input_Man,Input_Date) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                    QVariantList{unit(), no} + orderValues(o) + QVariantList{inputMan, inputDate});
            const qint64 order = DBVarObj->TakeRowKey(tx, unit(), QStringLiteral("GetOrder"), QStringLiteral("aShouldGet"),
                                                      QStringLiteral("GetOrder_ID"));
            // Get_ComName receives the client's ID. For a total of 7120, a deposit of 500 is
            // entered as 500 received and one of 9000 as 7120. The cash analysis sums sReal_Amt by
            // sGet_Date, so the deposit counts in the month of the order date.
            tx.Exec(QStringLiteral("insert into aShouldGet(ComUnit_ID,GetOrder_ID,Get_ComName,GetCheQue_No,sGet_Date,sGet_Amt,GetRemark,"
                                   "EarnType_ID,sReal_Amt,HandleMan,Input_Man,Input_Date,OutListNo,Rid_Amt,RidMark,ComeNo,Cs_Seller) "
                                   "values(?,?,?,'',?,?,?,1,?,?,?,?,?,0,'N',-1,?)"),
                    {unit(), order, o.clientID, o.date, o.allAmt, QStringLiteral("车辆订购"), received(o), inputMan, inputMan,
                     inputDate, no, inputMan});
            return no;
        }
        QStringList sets = QString::fromLatin1(kOrderColumns).split(',');
        // Turns each name into an assignment, giving "CarPre_Date=?,Buy_Name=?" and so on, in the
        // order orderValues binds.
        for (QString& s : sets) s += QStringLiteral("=?");
        tx.Exec(QStringLiteral("update bCarPre set ") + sets.join(',') + QStringLiteral(" where ComUnit_ID=? and CarPre_No=?"),
                orderValues(o) + QVariantList{unit(), no});
        tx.Exec(QStringLiteral("update aShouldGet set sGet_Date=?,sGet_Amt=?,sReal_Amt=?,Get_ComName=?,Cs_Seller=? "
                               "where ComUnit_ID=? and OutListNo=?"),
                {o.date, o.allAmt, received(o), o.clientID, inputMan, unit(), no});
    }
    return no;
}

void DeleteVehicleOrder(SqlTransaction& tx, const QString& no) {
    tx.Exec(QStringLiteral("delete from bCarPre where ComUnit_ID=? and CarPre_No=?"), {unit(), no});
    // The remark must be the same text the insert writes; changing it in one place only would
    // leave receivables behind.
    tx.Exec(QStringLiteral("delete from aShouldGet where ComUnit_ID=? and OutListNo=? and GetRemark=?"),
            {unit(), no, QStringLiteral("车辆订购")});
}

// Leaves clientID empty, as bCarPre is read without the receivable that holds it. Texts are
// trimmed, and the stored total is taken as it is, not recalculated.
TVehicleOrder LoadVehicleOrder(const QString& no) {
    TVehicleOrder o;
    QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select * from bCarPre where ComUnit_ID=? and CarPre_No=?"), {unit(), no});
    if (!q.next()) return o;
    const auto t = [&](const char* f) { return q.value(QLatin1String(f)).toString().trimmed(); };
    const auto n = [&](const char* f) { return q.value(QLatin1String(f)).toDouble(); };
    o.no = t("CarPre_No"), o.date = q.value(QStringLiteral("CarPre_Date")).toDate(), o.buyName = t("Buy_Name");
    o.carType = t("Car_Type"), o.carStatus = t("Car_Status"), o.plateName = t("Plate_Name"), o.tel = t("Tel"), o.idNo = t("IDNo");
    o.addr = t("Addr"), o.content = t("Content"), o.statement = t("Statement"), o.buySignName = t("BuySign_Name");
    o.comName = t("Com_Name");
    o.prePay = n("PrePay_Amt"), o.num = n("Pre_Num"), o.unitPrice = n("UnitPrice"), o.plateFee = n("Plate_Fee"), o.allAmt = n("All_Amt");
    o.pickDate = read(q.value(QStringLiteral("Pick_Date"))), o.buySignDate = read(q.value(QStringLiteral("BuySign_Date")));
    o.comSignDate = read(q.value(QStringLiteral("ComSign_Date")));
    return o;
}
