// The SQL fragments of a statistics run, built from the launcher's controls: codes and dates
// are bound values, never part of the text.
#include "reports/report_fragments.h"

#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"

// BuildFragments turns one set of launcher inputs into separate conditions and head texts, which a
// report joins as its SQL needs. Text and values grow together through add, so the nth "?" of a
// fragment stays paired with its nth value; a text appended without its values would shift those
// after it. Inline walks the same pairs to give plain text. Class, client, warehouse and date
// filters count only when the report shows their controls, whatever those still hold.
TSqlFragment& TSqlFragment::add(const QString& sql, const QVariantList& bound) {
    text += sql;
    values += bound;
    return *this;
}

// Works on a copy, so neither operand changes. The left values come before the right ones, as
// their marks do in the joined text.
TSqlFragment TSqlFragment::operator+(const TSqlFragment& other) const {
    TSqlFragment f = *this;
    return f.add(other);
}

// A mark left over after the last value stays a "?", and a value left over after the last mark is
// dropped.
QString TSqlFragment::Inline() const {
    QString out;
    int next = 0;
    for (QChar c : text) {
        if (c != '?' || next >= values.size()) {
            out += c;
            continue;
        }
        const QVariant& v = values[next++];
        // Numbers go in bare, so hours 8 and 17 read "between 8 and 17". A date-time loses its
        // time of day, which costs dayRange nothing because its bounds are midnights.
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double) out += v.toString();
        else if (v.typeId() == QMetaType::QDateTime) out += QuotedStr(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd")));
        else out += QuotedStr(v.toString());
    }
    return out;
}

// The cast wraps the whole sum, not single rows: quantities 5 and -5 drop their group. The text
// brings its own "having", so it can't follow another one.
QString NumHaving() {
    QString cast;
    DBVarObj->SqlNumCast(QStringLiteral("sum(a.PerOut_Num)"), cast);
    return QStringLiteral(" having(") + cast + QStringLiteral(")<>0 ");
}

QString PeriodTextOf(const QDate& start, const QDate& end) {
    const QString from = start.toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = end.toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("统计日期：") + from + (from == to ? QString() : QStringLiteral(" 至 ") + to);
}

namespace {
using O = TReportOption;

// A day range as the rows store their dates: from the first day's start to before the day
// after the last, so that a row with a time of day on the last day still counts.
TSqlFragment dayRange(const char* column, const QDate& start, const QDate& end) {
    // The column name goes into the text, so it must come from code and not from input. For the
    // 1st to the 31st of March the values are 1 March 0:00 and 1 April 0:00.
    return TSqlFragment{QStringLiteral(" and ") + QLatin1String(column) + QStringLiteral(">=? and ") + QLatin1String(column) +
                            QStringLiteral("<? "),
                        {QDateTime(start, QTime(0, 0)), QDateTime(end.addDays(1), QTime(0, 0))}};
}

bool startsWithoutUnit(const QString& name) {
    return name == QStringLiteral("库存余额明细表") || name == QStringLiteral("库存历史表") || name == QStringLiteral("月份库存表");
}

// This list, not the WorkTime option, decides whether the hours reach the SQL, so it has to agree
// with the reports that show the shift controls.
bool readsShift(const QString& name) {
    return name == QStringLiteral("入库明细表") || name == QStringLiteral("客户购物明细表") || name == QStringLiteral("销售明细表");
}
}  // namespace

TReportFragments BuildFragments(const TReportInputs& in) {
    TReportFragments f;
    if (!startsWithoutUnit(in.name)) f.Cond.add(QStringLiteral(" and a.ComUnit_ID = ? "), {DBVarObj->CurComUnitID});
    const QString big = in.bigType.trimmed();
    if (in.shows(O::Classes) && !big.isEmpty()) {
        f.GoodsCond.add(QStringLiteral(" and b.Material_BigType = ? "), {big});
        if (in.shows(O::MidClass) && !in.midType.trimmed().isEmpty())
            f.GoodsCond.add(QStringLiteral(" and b.MidType_ID = ? "), {in.midType.trimmed()});
        if (!in.tinyType.trimmed().isEmpty()) f.GoodsCond.add(QStringLiteral(" and b.Material_TinyType = ? "), {in.tinyType.trimmed()});
    }
    if (in.checked(O::AgentSale, in.agentSale)) f.GoodsCond.add(QStringLiteral(" and b.IsAgentSale = '是' "));
    // This copies GoodsCond as it stands, so goods conditions have to be added above this line to
    // reach Cond too.
    f.Cond.add(f.GoodsCond);
    if (in.shows(O::Client) && !in.client.trimmed().isEmpty())
        f.Cond.add(QStringLiteral(" and a.Client_ID2 = ? "), {in.client.trimmed()});
    // The entry hour is a number: the window compares hours, not their texts.
    if (in.workTime && readsShift(in.name)) {
        f.Cond.add(QStringLiteral(" and a.Input_Time between ? and ? "), {in.fromHour, in.toHour});
        f.ShiftText = QStringLiteral("  班次：从 %1 时 至 %2 时").arg(in.fromHour).arg(in.toHour);
    }
    if (SysPara.NeedAudit.on()) f.AuditOut = QStringLiteral(" and a.Audit_State='V' ");
    // Stock-in rows keep their audit condition whatever the sales audit says.
    if (SysPara.Need_InAudit.on()) f.AuditIn = QStringLiteral(" and a.Audit_State='V' ");
    if (in.checked(O::NotFW, in.notFW) && in.name != QStringLiteral("客户购物排行榜") && big != QLatin1String("FW"))
        f.NotFW = QStringLiteral(" and b.Material_BigType<>'FW' ");
    // Assigned, not appended, so the condition stands once even if both boxes apply.
    if (in.checked(O::YearBoxes, in.notFW2)) f.NotFW = QStringLiteral(" and b.Material_BigType<>'FW' ");
    const QString store = in.store.trimmed();
    if (in.shows(O::Store) && !store.isEmpty()) {
        f.StoreCond.add(QStringLiteral(" and a.StorePos_ID = ? "), {store});
        f.OStoreCond.add(QStringLiteral(" and a.OStorePos_ID = ? "), {store});
    }
    if (in.shows(O::DateRange)) {
        f.DeliverDateCond = dayRange("Deliver_Date", in.start, in.end);
        f.PerOutDateCond = dayRange("a.PerOut_Date", in.start, in.end);
        f.InDateCond = dayRange("a.In_Date", in.start, in.end);
    }
    if (in.checked(O::PrintZero, in.printZero)) f.Having = QStringLiteral(" having sum(a.In_Num-a.Out_Num)<>0 ");
    if (in.checked(O::KuNone, in.kuNone) || in.checked(O::YearBoxes, in.kuNone2)) f.KuNone = QStringLiteral(" and a.oBillType_ID<>2 ");
    if (CurOperator.VT) f.OwnEntries.add(QStringLiteral(" and a.Input_Man = ? "), {CurOperator.OperatorName});
    // Copied after the entry condition is set, so an operator under both limits gets both
    // conditions here.
    f.OwnSales = f.OwnEntries;
    if (CurOperator.XF) f.OwnSales.add(QStringLiteral(" and a.Co_Seller = ? "), {CurOperator.OperatorName});
    f.PeriodText = PeriodTextOf(in.start, in.end);
    f.UnitText = QStringLiteral("单位名称：") + DBVarObj->CurComUnitName;
    f.MakerText = QStringLiteral("制表人：") + in.maker;
    f.DateText = QStringLiteral("制表日期：") + in.reportDate.toString(QStringLiteral("yyyy-MM-dd"));
    f.StoreText = in.storeName.trimmed().isEmpty() ? QStringLiteral("所有仓库") : QStringLiteral("仓库：") + in.storeName;
    return f;
}
