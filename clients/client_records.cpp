// Clients typed on the fly, found by name or created with their generated ID and member
// card, the fixed individual client, and the due-date windows of the client warnings.
#include "common/lunar_calendar.h"
#include "common/pinyin.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/record_builder.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/command_registry.h"
#include "clients/client_services.h"

#include <QSqlQuery>

namespace {
// The personal defaults of a client of type "01" (individuals).
const char* const kPersonalColumns[] = {"Sex", "Enrollment_ID", "EduDegree_ID", "Metier_ID", "FamilyStructrue_ID", "FamilyMInclude_ID"};
// Each value belongs to the column at the same index of kPersonalColumns. addClient walks both
// arrays with a fixed bound of six, so a new pair also needs a new bound there.
const char* const kPersonalValues[] = {"男", "01", "04", "15", "05", "04"};

// A client of the current unit with its generated ID and member card; the extra columns
// stand before Code_Status.
struct TypedColumn {
    // The name of a column of aClient; the caption and the value go with it to addTyped.
    const char* column;
    QString caption;
    QString value;
};

// The row is put together first, and nothing is looked up or written yet. FindOrCreate then gets
// three functions, namely the caller's search, the writing of the row, and the text of the batch.
// The search and the writing both work in the transaction they are given.
bool addClient(const QString& type, const QString& name, const QList<TypedColumn>& extra,
               const std::function<QString(SqlTransaction&)>& find, QString& clientID) {
    TDBVar& v = *DBVarObj;
    NewRow row(QStringLiteral("aClient"));
    row.add("ComUnit_ID", v.CurComUnitID);
    // In the batch text the number goes by the name @NewNo and the card number by @CardNo. That is
    // why the texts of NewClientIDSql and NewCardNoSql stand before the text of the row.
    row.addNumber("Client_ID", QStringLiteral("P_GetMaxNo_Client"), {v.CurComUnitID, type}, QStringLiteral("@NewNo"));
    row.add("ClientType_ID", type);
    row.addTyped("Client_Name", name, QStringLiteral("客户名称"));
    row.add({{"C_Abbr", GetAbbr(name)}, {"Input_Date", EntryDateText()}, {"Input_Man1", CurOperatorName()}, {"Tick_Level", QStringLiteral("好")}, {"Agio_Rate", QStringLiteral("1.0")},
             {"Province_ID", QStringLiteral("01")}, {"City_ID", QStringLiteral("01001")}});
    // For the other types these six columns do not enter the row at all.
    if (type == QLatin1String("01"))
        for (int i = 0; i < 6; ++i) row.add(kPersonalColumns[i], QString::fromUtf8(kPersonalValues[i]));
    // The card number does not depend on the type, so a company or a car owner made on the fly
    // draws one too.
    row.addNumber("Leaguer_Card", QStringLiteral("P_GetMaxNo_Card"), {v.CurComUnitID, QStringLiteral("")}, QStringLiteral("@CardNo"));
    // Qt's SQL drivers bind a null QString as NULL, so a missing value is turned into an empty
    // text first.
    for (const auto& [column, caption, value] : extra) row.addTyped(column, value.isNull() ? QStringLiteral("") : value, caption);
    row.add("Code_Status", QStringLiteral("使用"));
    return FindOrCreate({QStringLiteral("新建客户"), find, [&row](SqlTransaction& tx) { return row.write(tx); },
                         [&] { return v.NewClientIDSql(type, true) + v.NewCardNoSql(QString(), QString()) + row.text(); },
                         &TCodeResult::crNewNo},
                        row, clientID);
}

}  // namespace

// A blank ID is answered without a query, which matters because the visit window calls this at
// each change of its client box. An ID that exists in another unit alone gives an empty name.
QString ClientNameOf(const QString& clientID) {
    const QString id = clientID.trimmed();
    return id.isEmpty() ? QString()
                        : SqlValue(QStringLiteral("select Client_Name from aClient where Client_ID=? and ComUnit_ID=?"),
                                          {id, DBVarObj->CurComUnitID});
}

// A blank name counts as success and leaves clientID empty, so a caller that needs a client must
// look at the ID and not just at the result. The trimmed name is compared as a whole within its
// type and unit; the same name under another type becomes a second client.
bool FindOrAddClient(const QString& clientTypeID, const QString& clientName, QString& clientID) {
    clientID.clear();
    const QString name = clientName.trimmed();
    if (name.isEmpty()) return true;
    return addClient(clientTypeID, name, {},
                     [&](SqlTransaction& tx) {
                         // The type is part of the search, just as it is part of the new row.
                         return LookupText(tx, QStringLiteral("select Client_ID from aClient where ClientType_ID=? and Client_Name=? and ComUnit_ID=?"),
                                       {clientTypeID, name, DBVarObj->CurComUnitID});
                     },
                     clientID);
}

// A vehicle owner is one client record per car: the record of that car, else one of the name
// without a car (which then takes the car), else a new record.
bool FindOrAddCarClient(const QString& clientTypeID, const QString& clientName, const QString& tel,
                                const QString& carType, const QString& carNo, const QString& address, const QString& seller,
                                QString& clientID) {
    // Cleared before the early return, so that a blank name does not leave the ID of an earlier
    // call with the caller.
    clientID.clear();
    const QString name = clientName.trimmed();
    if (name.isEmpty()) return true;
    // The trimmed number serves the comparison, the update and the new record alike. When no car
    // is given it is empty, and the first record without a car then matches at once.
    const QString car = carNo.trimmed();
    auto find = [&](SqlTransaction& tx) {
        // The order by Client_ID settles which record takes the car when several of the name have
        // none: the one that sorts first.
        QSqlQuery q = tx.Exec(QStringLiteral("select Client_ID, Car_No from aClient where ClientType_ID=? and Client_Name=? and "
                                             "ComUnit_ID=? order by Client_ID"),
                              {clientTypeID, name, DBVarObj->CurComUnitID});
        QString withoutCar;
        while (q.next()) {
            const QString id = q.value(0).toString().trimmed();
            const QString hisCar = q.value(1).toString().trimmed();
            if (hisCar == car) return id;
            // Only noted, not returned, because a later row may hold this very car. With the rows
            // 1 without a car and 2 with car B, a search for B gives 2 and leaves 1 alone, while a
            // search for C gives 1, which then becomes the record of C.
            if (hisCar.isEmpty() && withoutCar.isEmpty()) withoutCar = id;
        }
        // An empty answer means that the name has no usable record, as when each of its records
        // holds another car.
        if (withoutCar.isEmpty()) return QString();
        // The car is written in the transaction of the search. Nothing else of the record found is
        // changed: the telephone, car type, address and seller passed in serve a new record.
        tx.Exec(QStringLiteral("update aClient set Car_No=? where ClientType_ID=? and Client_ID=? and ComUnit_ID=?"),
                {car, clientTypeID, withoutCar, DBVarObj->CurComUnitID});
        return withoutCar;
    };
    return addClient(clientTypeID, name,
                     {{"Tel", QStringLiteral("电话"), tel},
                      {"Car_Type", QStringLiteral("车型"), carType},
                      {"Car_No", QStringLiteral("车牌号"), car},
                      {"Post_Addr", QStringLiteral("通讯地址"), address},
                      {"C_Seller", SysPara.SellerTitle, seller}},
                     find,
                     clientID);
}

// The ID is fixed and not drawn from a counter, so each unit has its own 'gr001'. The count looks
// for it in the current unit, and the insert fills a few columns and draws no card number.
bool EnsurePersonalClient() {
    return RunEnsure(QStringLiteral("新建普通个人客户"), [](SqlTransaction& tx) {
        EnsureRow(tx, QStringLiteral("select count(*) from aClient where Client_ID='gr001' and ComUnit_ID=?"), {DBVarObj->CurComUnitID},
                  QStringLiteral("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,C_Abbr,Code_Status) "
                                 "values(?,'gr001','普通个人客户','01','PTGRKH','使用')"),
                  {DBVarObj->CurComUnitID});
    });
}

// Opens its own transaction for the row; code that already runs in one calls LossClientRow
// instead.
bool EnsureLossClient(const QString& clientName) {
    return RunEnsure(QStringLiteral("新建报损客户"), [&](SqlTransaction& tx) { LossClientRow(tx, DBVarObj->CurComUnitID, clientName); });
}

// Takes the unit from the caller and not from DBVarObj, and works inside the caller's transaction.
// The name is bound in the insert alone, so a record that already exists keeps the name it has.
void LossClientRow(SqlTransaction& tx, const QString& unit, const QString& clientName) {
    EnsureRow(tx, QStringLiteral("select count(*) from aClient where Client_ID='matebad001' and ComUnit_ID=?"), {unit},
              QStringLiteral("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,C_Abbr,Code_Status) "
                             "values(?,'matebad001',?,'00','SPBS','使用')"),
              {unit, clientName});
}

// Replaces whatever condition held before. The text begins with " and " so that it can be appended
// to a where clause, and its dates are written into it, leaving no parameters to bind.
void DueDateFilter(const QString& field, int days, QString& condition) {
    // The login date goes before the station's clock, which serves when no valid login date is
    // set.
    const QDate today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    // Both ends belong to the window: from 10 March with 7 days it runs to 17 March, which makes
    // eight days.
    const QDate last = today.addDays(days);
    const QString ymd = QStringLiteral("yyyy-MM-dd");
    if (field == QLatin1String("BirthDay1") || field == QLatin1String("BirthDay2")) {
        const bool lunar = field == QLatin1String("BirthDay2");
        // Month and day of the window's ends, in the calendar the birthdays are kept in.
        auto monthDay = [lunar](const QDate& d) {
            if (!lunar) return d.toString(QStringLiteral("MM-dd"));
            // The lunar date comes as year, month and day with hyphens between them. Month and day
            // are padded to two digits, so that 1 and 5 become "01-05", because they are compared
            // as text. A date that does not split into three parts falls back to the solar month
            // and day.
            const QStringList p = LunarDateText(d).split('-');
            return p.size() == 3 ? QStringLiteral("%1-%2").arg(p[1].toInt(), 2, 10, QChar('0')).arg(p[2].toInt(), 2, 10, QChar('0'))
                                 : d.toString(QStringLiteral("MM-dd"));
        };
        // Comparing these texts orders them like dates, as each part has two digits. A window from
        // 12-28 to 01-04 has its start after its end, which is how the turn of the year is
        // noticed; it becomes 12-28 to 12-31 or 01-01 to 01-04. The bound 12-31 serves the lunar
        // calendar too, whose months have at most 30 days.
        const QString from = monthDay(today), to = monthDay(last);
        condition = lunar ? QStringLiteral(" and Birth_Cal='阴历' ") : QStringLiteral(" and Birth_Cal<>'阴历' ");
        // The stored month and day of the birthday (Birth_MD) is read through its index.  A
        // window over the year end is two ranges: to the end of the year and from its start.
        if (from <= to)
            condition += QStringLiteral(" and Birth_MD between '") + from + QStringLiteral("' and '") + to + QStringLiteral("' ");
        else
            condition += QStringLiteral(" and (Birth_MD between '") + from + QStringLiteral("' and '12-31' or Birth_MD between '01-01' and '") +
                         to + QStringLiteral("') ");
        return;
    }
    // The field name stands for the column DuePay_Date here. There is no lower bound, so payments
    // already overdue stay listed.
    if (field == QLatin1String("Get_Days")) {
        condition = QStringLiteral(" and DuePay_Date<='") + last.toString(ymd) + QStringLiteral("' ");
        return;
    }
    // No lower bound either: a certificate that has run out is still reported, not just one about
    // to.
    if (field == QLatin1String("LicenseEnd_Date") || field == QLatin1String("PermitEnd_Date") || field == QLatin1String("GSPEnd_Date")) {
        condition = QStringLiteral(" and ") + field + QStringLiteral("<='") + last.toString(ymd) + QStringLiteral("' ");
        return;
    }
    // Other fields are used as the column name itself, and dates before today drop out of the
    // list.
    condition = QStringLiteral(" and ") + field + QStringLiteral(" between '") + today.toString(ymd) + QStringLiteral("' and '") +
                last.toString(ymd) + QStringLiteral("' ");
}

namespace {
// The sales and the supplier queries reach the clients by name.
const bool registered = [] {
    // The registrations run while the program's static objects are set up, before a window can ask
    // for them. The signature in the template arguments belongs to the command as much as its name
    // does.
    RegisterCommand<void(const QString&, int, QString&)>(QStringLiteral("DueDateFilter"), [](const QString& field, int days, QString& condition) {
        DueDateFilter(field, days, condition);
    });
    RegisterCommand<bool()>(QStringLiteral("EnsurePersonalClient"), [] { return EnsurePersonalClient(); });
    RegisterCommand<bool(const QString&)>(QStringLiteral("ClearClientScore"), [](const QString& client) { return ClearClientScore(client); });
    RegisterCommand<bool(const QString&)>(QStringLiteral("EnsureLossClient"), [](const QString& name) { return EnsureLossClient(name); });
    RegisterCommand<bool(const QString&, const QString&, QString&)>(QStringLiteral("FindOrAddClient"), [](const QString& type, const QString& name, QString& id) {
        return FindOrAddClient(type, name, id);
    });
    // The value has no meaning of its own; it gives the constant something to be initialised with.
    return true;
}();
}  // namespace
