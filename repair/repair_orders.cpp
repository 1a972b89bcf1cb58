// Repair orders: numbers taken inside the save, header and service rows in one transaction,
// and the refusals of a delete.
#include "repair/repair_orders.h"

#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {
// Asked anew for each statement. Every query here on the order, requisition and settlement tables
// filters by it beside Fix_ID or Fix_No, so an order is identified by unit and number together.
QString unit() { return DBVarObj->CurComUnitID; }
// An unset date goes to the database as a null of date type. LoadRepairOrder turns it back into an
// invalid QDate.
QVariant day(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

// Runs a number preview and gives its first value. A query that fails for another reason than a
// lost connection yields an empty text, so the caller shows no number instead of an error.
QString previewOf(const QString& sql, const QVariantList& values) {
    try {
        // QList::value gives a default for a missing index, so a result without rows ends as an
        // empty text too.
        return SqlRows(MainDatabase(), sql, values, 1).value(0).value(0).toString().trimmed();
    } catch (const SqlError& e) {
        if (IsConnectionLost(e)) throw;   // found out nothing: never "no such order"
        return QString();
    }
}

// The header columns a new order writes and a change rewrites, with their values.
QList<std::pair<const char*, QVariant>> headerValues(const TRepairOrder& o) {
    // Both saves take names and values from this one list, so a column added here is inserted and
    // updated alike. Fix_ID, the two numbers, the entry date and man and CurState are left out on
    // purpose: only the insert sets them, and a change cannot touch them. The names go into the
    // SQL text itself and must stay fixed literals; the values are bound.
    return {{"Client_IDF", o.clientID.trimmed()},   {"SendCar_Man", o.sendCarMan.trimmed()},
            {"CarCom_Name", o.carComName.trimmed()}, {"CarCom_Abbr", o.carComAbbr.trimmed()},
            {"GetCar_Man", o.getCarMan.trimmed()},   {"Car_Type", o.carType},
            {"Car_No", o.carNo},                     {"Tel", o.tel},
            {"Mobile", o.mobile},                    {"Car_Color", o.carColor},
            {"Post_Addr", o.postAddr},               {"GetCar_Date", day(o.getCarDate)},
            {"Recept_Man", o.receptMan},             {"Check_Man", o.checkMan},
            {"Car_KM", o.carKM},                     {"Send_Man", o.sendMan},
            {"Work_Man", o.workMan},                 {"UpCar_Date", day(o.upCarDate)},
            {"FixMode_ID", o.fixModeID},             {"Engine_No", o.engineNo},
            {"VIN_No", o.vinNo},                     {"Live_Oil", o.liveOil},
            {"GoCar_Date", day(o.goCarDate)},        {"Return_Date", day(o.returnDate)},
            {"InnerFace", o.innerFace},              {"ClientType_ID", o.clientTypeID},
            {"Remark", o.remark},                    {"FollowSlave", o.followSlave},
            {"IsCareWarn", o.isCareWarn}};
}

// The rows of the order with a name and a code; RowNo is the grid row, so skipped rows leave gaps.
void insertLines(SqlTransaction& tx, int fixID, const QList<TRepairLine>& lines) {
    // The name is only tested, not stored. With a blank second row, rows 1 and 3 are saved as
    // RowNo 1 and 3. It writes through the caller's transaction, so it must not be called on its
    // own.
    for (const TRepairLine& l : lines) {
        if (l.materialID.trimmed().isEmpty() || l.name.trimmed().isEmpty()) continue;
        tx.Exec(QStringLiteral("insert into bCarSubFix(ComUnit_ID,Fix_ID,RowNo,Material_ID,Work_Item,Fix_Man,Remark,IsConSign,"
                               "Work_Fee,KeepFix_Period) values (?,?,?,?,?,?,?,?,?,?)"),
                {unit(), fixID, l.rowNo, l.materialID.trimmed(), l.workItem, l.fixMan, l.remark, l.conSign, l.workFee,
                 l.keepFixPeriod});
    }
}
}  // namespace

// The position in this list is the position of the mark in every saved FollowSlave. Inserting or
// reordering names would change what stored orders say; a name added at the end reads as unticked
// in them.
const QStringList& AccessoryNames() {
    static const QStringList names = {
        "大灯",   "转向灯",   "刹车灯", "示宽灯", "牌照灯",   "车内灯",   "收音机",   "天线",     "点烟器",
        "烟缸",   "电扇",     "摇把",   "空调器", "反光镜",   "室内镜",   "门窗玻璃", "雨刷器",   "喇叭",
        "车内拉手", "靠垫座椅", "脚垫",   "遮阳板", "轴头亮盖", "千斤顶",   "备胎",     "手工具",   "前车牌号",
        "后车牌号", "运营牌",   "徽标",   "前商标", "左右商标", "中后商标", "右后商标"};
    return names;
}

// One character for each entry: ticked, not ticked, ticked gives "101".
QString FollowSlaveText(const QList<bool>& ticked) {
    QString text;
    for (bool t : ticked) text += t ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// With "101", n = 3 reads index 2 and is true, while n = 4 is beyond the text and false. Both
// bounds are tested before at(), which must not be given an index outside the text.
bool AccessoryTicked(const QString& followSlave, int n) { return n >= 1 && followSlave.size() >= n && followSlave.at(n - 1) == '1'; }

// The letter is trimmed first, so one padded with blanks still matches. "I", an empty state and
// any unknown letter fall through to the last text.
QString RepairStateText(const QString& state) {
    const QString s = state.trimmed();
    if (s == QLatin1String("S")) return QStringLiteral("已结算");
    if (s == QLatin1String("O")) return QStringLiteral("已领料");
    return QStringLiteral("报修");
}

// Only for show: SaveNewRepairOrder takes its own number, which can differ when another order is
// saved in between.
QString PreviewFixNo(const QString& clientTypeName, const QDate& date) {
    return previewOf(QStringLiteral("select NewNo from P_GetMaxNo_Fix(?, ?, ?, 0)"), {unit(), date, clientTypeName});
}

// The yearly number depends on unit and date alone, not on the client type. To match the save, the
// date given has to be the order's report date.
QString PreviewFixYearNo(const QDate& date) {
    return previewOf(QStringLiteral("select NewNo from P_GetMaxNo_YearFix(?, ?, 0)"), {unit(), date});
}

// The numbers and key are written into the order as soon as they are taken, before the insert.
// Only a normal return means that they belong to a saved order.
void SaveNewRepairOrder(TRepairOrder& o, const QString& clientTypeName, const QDate& businessDate, const QString& inputMan) {
    const QString inputDate = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    RunSave([&](SqlTransaction& tx) {
        o.fixNo = DBVarObj->TakeNumber(tx, QStringLiteral("P_GetMaxNo_Fix"), {unit(), businessDate, clientTypeName});
        o.fixYearNo = DBVarObj->TakeNumber(tx, QStringLiteral("P_GetMaxNo_YearFix"), {unit(), o.upCarDate});
        // The key has to be taken before the inserts, as the header and each service row carry it.
        o.fixID = int(DBVarObj->TakeRowKey(tx, unit(), QStringLiteral("FixID"), QStringLiteral("bCarFix"), QStringLiteral("Fix_ID")));
        // Columns and values are two parallel lists and must grow in step. These 8 and the 29 of
        // headerValues make 37 columns.
        QStringList columns{"ComUnit_ID", "Fix_ID", "Fix_No", "FixYear_No", "Fix_Item", "Input_Date", "Input_Man", "CurState"};
        QVariantList values{unit(), o.fixID, o.fixNo, o.fixYearNo, QString(), inputDate, inputMan, QStringLiteral("I")};
        for (const auto& [column, value] : headerValues(o)) {
            columns << QLatin1String(column);
            values << value;
        }
        // One placeholder is made for each column, so the statement follows headerValues without
        // being edited.
        tx.Exec(QStringLiteral("insert into bCarFix(") + columns.join(',') + QStringLiteral(") values (") +
                    QStringList(columns.size(), QStringLiteral("?")).join(',') + ')',
                values);
        insertLines(tx, o.fixID, o.lines);
    });
}

// Needs an order that is already saved: fixID finds the header and its rows, fixNo finds the
// requisitions and settlements that refer to it.
void SaveRepairOrderChanges(const TRepairOrder& o, bool ownerChanged) {
    RunSave([&](SqlTransaction& tx) {
        QStringList sets;
        QVariantList values;
        for (const auto& [column, value] : headerValues(o)) {
            sets << QLatin1String(column) + QStringLiteral("=?");
            values << value;
        }
        // The placeholders are filled in order: first the header values, then the key and the unit
        // of the where clause.
        tx.Exec(QStringLiteral("update bCarFix set ") + sets.join(',') + QStringLiteral(" where Fix_ID=? and ComUnit_ID=?"),
                values + QVariantList{o.fixID, unit()});
        // Rows taken off the grid leave the order: the rows are written again as they stand.
        tx.Exec(QStringLiteral("delete from bCarSubFix where Fix_ID=? and ComUnit_ID=?"), {o.fixID, unit()});
        // Has to follow the delete, which would otherwise remove the new rows as well.
        insertLines(tx, o.fixID, o.lines);
        // Requisitions keep their own copy of the car's type, number and mileage, so it is renewed
        // on every change. An order without requisitions simply matches no row.
        tx.Exec(QStringLiteral("update aOutMemo set Car_Type=?,Car_No=?,Car_KM=? where Fix_No=? and ComUnit_ID=?"),
                {o.carType, o.carNo, o.carKM, o.fixNo, unit()});
        // The client is stored under other names in the dependent tables: Client_ID2 in aOutMemo,
        // Client_ID in bSettle.
        if (ownerChanged) {
            tx.Exec(QStringLiteral("update aOutMemo set ClientType_ID=?,Client_ID2=? where ComUnit_ID=? and Fix_No=?"),
                    {o.clientTypeID, o.clientID, unit(), o.fixNo});
            tx.Exec(QStringLiteral("update bSettle set Client_ID=? where ComUnit_ID=? and Fix_No=?"), {o.clientID, unit(), o.fixNo});
        }
    });
}

// DeleteRepairOrder checks nothing itself, so this has to be asked first. The settled state is
// tested before the requisitions and its message wins when both apply.
QString RepairOrderDeleteRefusal(const QString& fixNo) {
    const QString state =
        SqlValue(QStringLiteral("select CurState from bCarFix where ComUnit_ID=? and Fix_No=?"), {unit(), fixNo}).trimmed();
    if (state == QLatin1String("S")) return QStringLiteral("此报修单已结算，不能删除！");
    // The count arrives as text, hence the comparison with "0"; any other answer refuses the
    // delete.
    if (SqlValue(QStringLiteral("select count(*) from aOutMemo where ComUnit_ID=? and Fix_No=?"), {unit(), fixNo}) != QLatin1String("0"))
        return QStringLiteral("此报修单已被出库表使用，不能删除！");
    return QString();
}

// Takes the key, not the number, and removes the service rows before the header they belong to.
void DeleteRepairOrder(int fixID) {
    RunSave([&](SqlTransaction& tx) {
        tx.Exec(QStringLiteral("delete from bCarSubFix where Fix_ID=? and ComUnit_ID=?"), {fixID, unit()});
        tx.Exec(QStringLiteral("delete from bCarFix where Fix_ID=? and ComUnit_ID=?"), {fixID, unit()});
    });
}

// Without a match the default order comes back, and its fixID of 0 is the caller's only sign. The
// service rows are read in a second query by the key found in the first.
TRepairOrder LoadRepairOrder(const QString& fixNo) {
    TRepairOrder o;
    QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select * from bCarFix where ComUnit_ID=? and Fix_No=?"), {unit(), fixNo});
    if (!q.next()) return o;
    const auto t = [&](const char* f) { return q.value(QLatin1String(f)).toString().trimmed(); };
    // A null date and any date up to the end of 1900 count as not set; 1901-01-01 is the first
    // that is kept.
    const auto d = [&](const char* f) {
        const QDate date = q.value(QLatin1String(f)).toDate();
        return date.year() <= 1900 ? QDate() : date;
    };
    o.fixID = q.value(QStringLiteral("Fix_ID")).toInt();
    // Reads back by name what headerValues writes. A column added there needs its line here, or it
    // shows as empty in a reopened order.
    o.fixNo = t("Fix_No"), o.fixYearNo = t("FixYear_No"), o.clientID = t("Client_IDF"), o.sendCarMan = t("SendCar_Man");
    o.carComName = t("CarCom_Name"), o.carComAbbr = t("CarCom_Abbr"), o.getCarMan = t("GetCar_Man"), o.carType = t("Car_Type");
    o.carNo = t("Car_No"), o.tel = t("Tel"), o.mobile = t("Mobile"), o.postAddr = t("Post_Addr"), o.carColor = t("Car_Color");
    o.receptMan = t("Recept_Man"), o.checkMan = t("Check_Man"), o.sendMan = t("Send_Man"), o.workMan = t("Work_Man");
    o.remark = t("Remark"), o.engineNo = t("Engine_No"), o.vinNo = t("VIN_No"), o.liveOil = t("Live_Oil");
    o.innerFace = t("InnerFace"), o.followSlave = t("FollowSlave"), o.clientTypeID = t("ClientType_ID"), o.isCareWarn = t("IsCareWarn");
    o.fixModeID = q.value(QStringLiteral("FixMode_ID")).toInt();
    o.carKM = q.value(QStringLiteral("Car_KM")).toDouble();
    o.getCarDate = d("GetCar_Date"), o.upCarDate = d("UpCar_Date"), o.goCarDate = d("GoCar_Date"), o.returnDate = d("Return_Date");
    // The left join keeps a service row whose code has no entry in aMaterial; its name is then
    // empty.
    QSqlQuery rows = SqlExec(MainDatabase(),
                             QStringLiteral("select a.*, m.Material_Name from bCarSubFix a left join aMaterial m on "
                                            "m.Material_ID=a.Material_ID where a.ComUnit_ID=? and a.Fix_ID=? order by a.RowNo"),
                             {unit(), o.fixID});
    while (rows.next()) {
        const auto r = [&](const char* f) { return rows.value(QLatin1String(f)).toString().trimmed(); };
        // Filled by position, in the field order of TRepairLine. Seven strings follow one another,
        // so swapping two of them would still compile.
        o.lines << TRepairLine{rows.value(QStringLiteral("RowNo")).toInt(), r("Material_ID"), r("Material_Name"), r("Work_Item"), r("Fix_Man"),
                               r("Remark"), r("IsConSign"), r("KeepFix_Period"), rows.value(QStringLiteral("Work_Fee")).toDouble()};
    }
    return o;
}

// min() over no rows still returns one row holding a null, which comes out as the empty text.
QString RequisitionOfOrder(const QString& fixNo) {
    return SqlValue(QStringLiteral("select min(OutBase_No) from aOutMemo where Fix_No=? and ComUnit_ID=?"), {fixNo, unit()})
        .trimmed();
}
