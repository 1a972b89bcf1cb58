/*
 * Builds the SQL that fills columns of the sales rows in aOutMemo, and for the repair series of
 * bSettle, from the header, client and stock tables. SalesRowMigration returns ordered stages,
 * each with a marker name, its fills and any further statements; SalesFillText and
 * SalesFillsMerged turn fills into updates. Nothing is executed here. A fill writes only where its
 * column is NULL, so copies must come before their fallback values, and the settlement stage must
 * follow the first one, whose results it reads.
 */
#include "core/sales_row_migration.h"

#include "core/sys_para.h"
#include "core/schema_series.h"

#include <QHash>

namespace {

// The field name is used for both the source and the target column, so a pair with different names
// has to call fill directly.
struct Copy {
    QString field;
    bool text;   // text fields copy only non-empty values
};

// F from the first source row that has one: "(select first 1 h.S from <source> where <join> [and h.S<>''])"
SalesFill fill(bool fb, const QString& target, const QString& field, const QString& source,
               const QString& sourceTable, const QString& sourceField, const QString& join, bool nonEmpty,
               const QString& rows = QString()) {
    // DialectText turns {top1} into the row limit of the database, giving "select first 1 h.Car_No
    // from aIntegral h where …" on Firebird and "select top 1 …" on SQL Server. The source must
    // therefore carry the alias h.
    QString value = QStringLiteral("(select {top1} h.") + sourceField + QStringLiteral(" from ") + source +
                    QStringLiteral(" where ") + join;
    if (nonEmpty) value += QStringLiteral(" and h.") + sourceField + QStringLiteral("<>''");
    value += ')';
    // The last list names the columns the fill depends on: the one it writes and the one it reads.
    // Columns used only in the join are not included and must be added by the caller.
    return {target, field, DialectText(value, fb), rows, {target + '.' + field, sourceTable + '.' + sourceField}};
}

// F from a value of the row itself where it is still empty.
SalesFill otherwise(const QString& target, const QString& field, const QString& value, QStringList needs = {}) {
    // Has to be appended after the copies of the same field; placed earlier, it would fill the
    // NULLs and leave the copies nothing to do.
    return {target, field, value, QString(), QStringList{target + '.' + field} + needs};
}

SchemaDataFix plain(const QString& sql, const QStringList& needs) { return {sql, needs, false}; }
}  // namespace

// Both names are compared without regard to case. The four columns carry the marker names of the
// stages built below.
bool IsSalesMigrationMarker(const QString& table, const QString& column) {
    return table.compare(QLatin1String("aIntegral"), Qt::CaseInsensitive) == 0 &&
           QStringList({"isToMemo", "isFromIn", "isToSettle", "isFromClient"}).contains(column, Qt::CaseInsensitive);
}

QString SalesMigrationWarningText() {
    return QStringLiteral("本次升级需较长时间(出库记录数越多，时间越长，从几分钟到几小时)，请点击确定后耐心等待！");
}

QList<SalesMigrationStage> SalesRowMigration(bool fb, const QString& exe, const TSysPara& p) {
    QList<SalesMigrationStage> stages;
    const bool repair = IsRepairSeries(exe);

    // Header and points fields from the header table.
    SalesMigrationStage memo{QStringLiteral("isToMemo"), {}, {}};
    const QString pointsJoin = QStringLiteral(
        "aOutMemo.Order_ID=h.Order_ID and h.ScoreOutBase_No=aOutMemo.OutBase_No and aOutMemo.ComUnit_ID=h.ComUnit_ID");
    const QStringList points = {"Individual_Integral", "Product_AddCent",  "Enlist_AddCent", "Halve_Enjoyment",
                                "Other_AddCent",       "Integral_Consume", "Balance_Integral", "Client_Prize"};
    // Points belong to a document once, so only its first row takes them. In the other rows the
    // field stays NULL and the fallback below sets it to 0, which keeps sums over the rows right.
    for (const QString& f : points)
        memo.fills << fill(fb, "aOutMemo", f, "aIntegral h", "aIntegral", f, pointsJoin, false, "RowNo=1");
    memo.fills << fill(fb, "aOutMemo", "TrafficFee", "aIntegral h", "aIntegral", "Traffic_Fee", pointsJoin, false,
                       "RowNo=1");
    for (const QString& f : points + QStringList{"Traffic_Fee"}) memo.fills << otherwise("aOutMemo", f, "0");

    QList<Copy> header;
    // Optional columns are copied only when the program series or a setting uses them.
    if (repair)
        header << Copy{"Car_Type", true} << Copy{"Car_No", true} << Copy{"Car_KM", false} << Copy{"Fix_No", true}
               << Copy{"DrawMate_Man", true} << Copy{"Work_Man", true} << Copy{"Settle_Date", false}
               << Copy{"CurState", true};
    if (IsMedicalSeries(exe)) header << Copy{"MediFlow_Code", true};
    if (p.NeedAudit.on()) header << Copy{"Audit_Man", true} << Copy{"Audit_Date", false} << Copy{"Audit_State", true};
    header << Copy{"AmtMode_ID", false} << Copy{"oBillType_ID", false} << Copy{"oBizType_ID", false};
    if (p.ViewTraffic.on()) header << Copy{"TrafficMode_ID", false};
    if (p.ViewChkMan.on()) header << Copy{"Chk_Man", true};
    if (p.ViewKeepMan.on()) header << Copy{"Keep_Man", true};
    if (p.ViewAccMan.on()) header << Copy{"Acc_Man", true};
    if (p.ViewSeller.on()) header << Copy{"Co_Seller", true};
    header << Copy{"Price_No", true};
    if (p.ViewHold.on()) header << Copy{"Hold_No", true};
    header << Copy{"Pact_No", true} << Copy{"AutoAgio_State", true} << Copy{"IsCashPrize", true}
           << Copy{"Head_No", true} << Copy{"Input_DateTime", false};
    if (p.ProfitRidInvoice.on()) header << Copy{"IS_InVoice", true};
    if (p.ViewReceiveMan.on()) header << Copy{"Receive_Man", true};
    // Unlike the points join, this one does not compare Order_ID, so every row of a document
    // receives the header values.
    const QString headerJoin = QStringLiteral("h.ScoreOutBase_No=aOutMemo.OutBase_No and aOutMemo.ComUnit_ID=h.ComUnit_ID");
    for (const Copy& c : header)
        memo.fills << fill(fb, "aOutMemo", c.field, "aIntegral h", "aIntegral", c.field, headerJoin, c.text);
    // A negative number of days in the header is not copied; the fallback below then gives 0, as
    // it also does when the setting is off.
    if (p.ViewGetDays.on())
        memo.fills << fill(fb, "aOutMemo", "Get_Days", "aIntegral h", "aIntegral", "Get_Days",
                           headerJoin + QStringLiteral(" and h.Get_Days>=0"), false);
    // Reads a column of the same row, so it is listed among the needs.
    memo.fills << otherwise("aOutMemo", "Input_DateTime", "PerOut_Date", {"aOutMemo.PerOut_Date"})
               << otherwise("aOutMemo", "Get_Days", "0");
    stages << memo;

    // Client fields from the client record, batch fields from the consumed stock batch.
    SalesMigrationStage in{QStringLiteral("isFromIn"), {}, {}};
    const QString clientJoin = QStringLiteral("h.Client_ID=aOutMemo.Client_ID2 and h.ComUnit_ID=aOutMemo.ComUnit_ID");
    for (const Copy& c : {Copy{"Client_Name", false}, Copy{"Leaguer_Card", false}, Copy{"Client_Property", true},
                          Copy{"Post_Addr", true}, Copy{"IDcard", true}, Copy{"Sex", false}, Copy{"Tel", true},
                          Copy{"Mobile", true}, Copy{"linkMan_Name", true}})
        in.fills << fill(fb, "aOutMemo", c.field, "aClient h", "aClient", c.field, clientJoin, c.text);
    // City_Name lies in the joined city table, while fill always reads from h. The non-empty test
    // is therefore written into the join with gc, and the flag stays false, as it would test
    // h.City_Name.
    SalesFill city = fill(fb, "aOutMemo", "City_Name", "aClient h left join cCity gc on h.City_ID=gc.City_ID",
                              "cCity", "City_Name", clientJoin + QStringLiteral(" and gc.City_Name<>''"), false);
    // Only one of the two replacements finds its text, depending on the dialect.
    city.value.replace(QStringLiteral("select first 1 h.City_Name"), QStringLiteral("select first 1 gc.City_Name"));
    city.value.replace(QStringLiteral("select top 1 h.City_Name"), QStringLiteral("select top 1 gc.City_Name"));
    // The join also reads this column, which fill could not know of.
    city.needs << QStringLiteral("aClient.City_ID");
    in.fills << city;
    // List number, receipt number, goods and unit together identify the stock batch that the sales
    // row consumed.
    const QString batchJoin = QStringLiteral(
        "aOutMemo.OutList_No=h.List_No and aOutMemo.OutInWare_No=h.InWare_No and aOutMemo.Material_ID=h.Material_ID"
        " and h.ComUnit_ID=aOutMemo.ComUnit_ID");
    for (const Copy& c : {Copy{"iBillType_ID", false}, Copy{"Unit_Price", false}, Copy{"Batch_No", true},
                          Copy{"Valid_Date", true}, Copy{"Create_Date", false}, Copy{"Face_Quali", true},
                          Copy{"Supplier_Com", false}})
        in.fills << fill(fb, "aOutMemo", c.field, "aAuditor h", "aAuditor", c.field, batchJoin, c.text);
    in.fills << otherwise("aOutMemo", "Unit_Price", "0");
    // Takes the client type from the first two characters of an eight-character ID: 01000123
    // stored with type 02 is set to 01. IDs of other lengths are left alone.
    in.statements << plain(fb ? QStringLiteral("update aClient set ClientType_ID=SUBSTRING(Client_ID from 1 for 2) where "
                                               "ClientType_ID<>SUBSTRING(Client_ID from 1 for 2) and "
                                               "CHARACTER_LENGTH(Client_ID)=8")
                              : QStringLiteral("update aClient set ClientType_ID=substring(Client_ID,1,2) where "
                                               "ClientType_ID<>substring(Client_ID,1,2) and len(Client_ID)=8"),
                           {"aClient.ClientType_ID"});
    stages << in;

    // The two settlement stages exist only for the repair series; other programs end after the
    // client and batch fields.
    if (!repair) return stages;
    // Settlement rows take the header of their sales document's first row (the same source in
    // both dialects: the rows already carry it after the first stage).
    SalesMigrationStage settle{QStringLiteral("isToSettle"), {}, {}};
    const QString settleJoin = QStringLiteral(
        "h.OutBase_No=bSettle.Settle_No and h.RowNo=1 and bSettle.ComUnit_ID=h.ComUnit_ID");
    for (const Copy& c : {Copy{"Fix_No", false}, Copy{"Car_Type", true}, Copy{"Car_No", false}, Copy{"Car_KM", false},
                          Copy{"Work_Man", true}, Copy{"Settle_Date", false}, Copy{"AmtMode_ID", false}})
        settle.fills << fill(fb, "bSettle", c.field, "aOutMemo h", "aOutMemo", c.field, settleJoin, c.text);
    // The amounts go to the first settlement row only, and the others get 0 from the fallback, so
    // a sum counts them once.
    for (const QString& f : {QStringLiteral("OShould_Amt"), QStringLiteral("OReal_Amt")})
        settle.fills << fill(fb, "bSettle", f, "aOutMemo h", "aOutMemo", f, settleJoin, false, "RowNo=1");
    settle.fills << otherwise("bSettle", "Settle_Date", "Input_Date", {"bSettle.Input_Date"})
                 << otherwise("bSettle", "OShould_Amt", "0") << otherwise("bSettle", "OReal_Amt", "0");
    stages << settle;

    SalesMigrationStage client{QStringLiteral("isFromClient"), {}, {}};
    const QString settleClient = QStringLiteral("h.ComUnit_ID=bSettle.ComUnit_ID and bSettle.Client_ID=h.Client_ID");
    for (const QString& f : {QStringLiteral("Client_Name"), QStringLiteral("Leaguer_Card")})
        client.fills << fill(fb, "bSettle", f, "aClient h", "aClient", f, settleClient, false);
    SalesFill type = fill(fb, "bSettle", "ClientType_Name",
                              "aClient h left join cClientType cc on cc.ClientType_ID=h.ClientType_ID", "cClientType",
                              "ClientType_Name", settleClient, false);
    // The type name comes from the joined table cc. The pattern starts after the row limit, so one
    // replacement serves both dialects, and the join on ClientType_ID is not touched.
    type.value.replace(QStringLiteral(" h.ClientType_Name from"), QStringLiteral(" cc.ClientType_Name from"));
    client.fills << type;
    stages << client;
    return stages;
}

// One fill as an update of its own, such as "update aOutMemo set Halve_Enjoyment=(…) where RowNo=1
// and Halve_Enjoyment is NULL". Values already present are kept, so a repeated run does not
// overwrite them.
QString SalesFillText(const SalesFill& f) {
    return QStringLiteral("update ") + f.table + QStringLiteral(" set ") + f.field + '=' + f.value +
           QStringLiteral(" where ") + (f.rows.isEmpty() ? QString() : f.rows + QStringLiteral(" and ")) + f.field +
           QStringLiteral(" is NULL");
}

// A run of fills on one table: "update T set F=coalesce(F, v1, v2 …), … where F is NULL or …",
// a fill limited to some rows giving "case when <rows> then v end".  Every value reads only
// other tables or columns that no fill writes, so the order of the single updates is kept.
QStringList SalesFillsMerged(const QList<SalesFill>& fills) {
    QStringList out;
    // The inner loop advances i past the whole run. Only neighbouring fills are joined: a table
    // that returns after another one gets a second statement, which keeps the order.
    for (qsizetype i = 0; i < fills.size();) {
        const QString& table = fills[i].table;
        // QHash has no fixed order, so this list keeps the statement text the same from run to
        // run.
        QStringList order;                   // fields in the order of their first fill
        QHash<QString, QStringList> values;
        for (; i < fills.size() && fills[i].table == table; ++i) {
            const SalesFill& f = fills[i];
            if (!values.contains(f.field)) order << f.field;
            // A case without else gives NULL for the rows left out, so coalesce moves on to the
            // next value: points in row 2 become 0.
            values[f.field] << (f.rows.isEmpty() ? f.value
                                                 : QStringLiteral("case when ") + f.rows + QStringLiteral(" then ") +
                                                       f.value + QStringLiteral(" end"));
        }
        QStringList sets, empty;
        for (const QString& field : order) {
            // The field itself comes first because the where clause joins its tests with or. A row
            // with Tel filled and Sex NULL is updated as a whole, and Tel must keep its value.
            sets << field + QStringLiteral("=coalesce(") + field + QStringLiteral(", ") +
                        values[field].join(QStringLiteral(", ")) + ')';
            empty << field + QStringLiteral(" is NULL");
        }
        out << QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" where ") + empty.join(QStringLiteral(" or "));
    }
    return out;
}
