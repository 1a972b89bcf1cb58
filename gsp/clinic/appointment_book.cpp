// The appointment sheets, read and replaced whole for the current unit.
#include "gsp/clinic/appointment_book.h"

#include "core/dbvar.h"
#include "core/sql_transaction.h"

#include <QSqlQuery>

namespace {
// Reads and replaces one appointment sheet, kept as one gPreBook row per line. Loading and saving
// share the kSheet condition and the sheetKey values, so a save deletes just the rows that a load
// with the same year, week and doctor finds. The remark travels on the first row.
QString unit() { return DBVarObj->CurComUnitID; }
// The order follows the four placeholders of kSheet and the first four columns of the insert.
QVariantList sheetKey(int year, int week, const QString& doctor) {
    return {unit(), QString::number(year), QString::number(week), doctor.trimmed()};
}
const QString kSheet = QStringLiteral(" where ComUnit_ID=? and Pre_Year=? and Pre_Week=? and Pre_Doctor=? ");
}  // namespace

QDate IsoWeekMonday(int year, int week) {
    // 28 December always lies in the year's last week.
    if (week < 1 || week > QDate(year, 12, 28).weekNumber()) return {};
    const QDate jan4(year, 1, 4);   // always in week 1
    // In 2026, 4 January is a Sunday, so week 1 starts 1 - 7 = -6 days from it, on 29 December
    // 2025.
    return jan4.addDays(1 - jan4.dayOfWeek() + 7 * (week - 1));
}

AppointmentSheet LoadAppointmentSheet(int year, int week, const QString& doctor) {
    AppointmentSheet s{year, week, doctor.trimmed(), QString(), {}};
    QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select Remark,W1,W2,W3,W4,W5,W6,W7 from gPreBook") + kSheet + QStringLiteral("order by RowNo"),
                          sheetKey(year, week, doctor));
    while (q.next()) {
        if (s.lines.isEmpty()) s.remark = q.value(0).toString();
        std::array<QString, 7> line;
        for (int d = 0; d < 7; ++d) line[d] = q.value(d + 1).toString();
        s.lines << line;
    }
    return s;
}

void SaveAppointmentSheet(const AppointmentSheet& s) {
    const QDate monday = IsoWeekMonday(s.year, s.week);
    const QVariantList key = sheetKey(s.year, s.week, s.doctor);
    RunSave([&](SqlTransaction& tx) {
        tx.Exec(QStringLiteral("delete from gPreBook") + kSheet, key);
        for (int r = 0; r < s.lines.size(); ++r) {
            QVariantList values = key;
            // RowNo counts from 1 and gives the load its line order.
            values << r + 1 << monday << monday.addDays(6);
            for (const QString& cell : s.lines[r]) values << cell;
            values << (r == 0 ? s.remark : QString());
            tx.Exec(QStringLiteral("insert into gPreBook (ComUnit_ID,Pre_Year,Pre_Week,Pre_Doctor,RowNo,Begin_Date,End_Date,W1,W2,W3,W4,"
                                         "W5,W6,W7,Remark) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                    values);
        }
    });
}
