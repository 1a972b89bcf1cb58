// Document numbering: the unit's number formats, the texts that yield the next number in
// either dialect, and the numbers taken inside a saving transaction.
#include "core/app_setup.h"
#include "core/company_infor.h"
#include "core/dbvar.h"
#include "core/numbering.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/table_def.h"
#include "core/user_prompts.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

// Holds the current unit's prefixes and formats: LoadNumberFormats fills it, currentFormat and
// NewFixNoSql read it. The SQL Server numbering texts therefore depend on LoadNumberFormats having
// run for the unit.
TCompanyInfor CompanyInfor;

// A stored value is "prefix;format", cut at the first semicolon: "RK;YYMMDD001" gives RK and
// YYMMDD001. Without a semicolon it is all format and the prefix is empty. The default replaces
// only a blank value or a lone ";"; "RK;" keeps its prefix and yields an empty format, which
// ReadNumberFormat takes as the month form.
void SplitNumberFormat(const QString& stored, const QString& defaultFormat, QString& prefix, QString& format) {
    const QString value = stored.trimmed();
    if (value.isEmpty() || value == QLatin1String(";")) {
        prefix.clear();
        format = defaultFormat;
        return;
    }
    const int cut = value.indexOf(';');
    prefix = cut < 0 ? QString() : value.left(cut);
    format = cut < 0 ? value : value.mid(cut + 1);
}

// With prefix RK, the day form and separator "-", 5 March 2024 gives the head "RK240305-", to be
// followed by width digits.
NumberHead NumberFormat::head(const QDate& date) const {
    return {prefix + date.toString(byDay ? QStringLiteral("yyMMdd") : QStringLiteral("yyMM")) + separator, width};
}

// Only two things are looked for in the format: the upper-case YYMMDD and a "-" anywhere. The
// digits written in it are not counted; the day form has 3 counter digits and the month form 5, so
// "YYMM-00001" gives month, "-" and 5.
NumberFormat ReadNumberFormat(const QString& prefix, const QString& format) {
    const bool byDay = format.contains(QLatin1String("YYMMDD"));
    return {prefix, byDay, format.contains('-') ? QStringLiteral("-") : QString(), byDay ? 3 : 5};
}

NumberHead MakeNumberHead(const QString& prefix, const QString& format, const QDate& date) {
    return ReadNumberFormat(prefix, format).head(date);
}

namespace {
// The numbered kinds whose format the unit sets: the cComUnit column, the format of an empty
// value, and where the current unit's prefix and format are kept.  Supplier receipts take the
// purchase-order prefix and keep no format: always the month form without separator.
struct FormatKind {
    const char* kind;
    const char* column;
    const char* defaultFormat;
    // Pointers to members let this one table drive both the filling of CompanyInfor and the
    // reading from it.
    QString TCompanyInfor::*prefix;
    QString TCompanyInfor::*format;   // null: the month form without separator
};
const FormatKind kFormatKinds[] = {
    {"In", "InWare_Fmt", "YYMMDD001", &TCompanyInfor::InWarePre, &TCompanyInfor::InWareFmt},
    {"Out", "OutBase_Fmt", "YYMM00001", &TCompanyInfor::OutBasePre, &TCompanyInfor::OutBaseFmt},
    {"InDent", "InDent_Fmt", "YYMMDD001", &TCompanyInfor::InDentPre, &TCompanyInfor::InDentFmt},
    {"Receipt", "InDent_Fmt", "YYMMDD001", &TCompanyInfor::InDentPre, nullptr},
    {"Price", "Price_Fmt", "YYMM00001", &TCompanyInfor::PricePre, &TCompanyInfor::PriceFmt},
    {"Hold", "Hold_Fmt", "YYMM00001", &TCompanyInfor::HoldPre, &TCompanyInfor::HoldFmt},
    {"Pact", "Pact_Fmt", "YYMM00001", &TCompanyInfor::PactPre, &TCompanyInfor::PactFmt},
    {"Chk", "Chk_Fmt", "YYMMDD001", &TCompanyInfor::ChkPre, &TCompanyInfor::ChkFmt},
    {"Fix", "Fix_Fmt", "YYMMDD001", &TCompanyInfor::FixPre, &TCompanyInfor::FixFmt},
};

// Returns null for an unknown kind, compared with case. currentFormat and CreateNumberCounters use
// the result unchecked, so the kind of every DocKind must have a row in kFormatKinds.
const FormatKind* formatKind(const QString& kind) {
    for (const FormatKind& k : kFormatKinds)
        if (kind == QLatin1String(k.kind)) return &k;
    return nullptr;
}

// The key a stored value is registered under: the engines compare texts without their
// trailing blanks, and so does the interpreter.
QString registeredText(const QString& stored) {
    // Only trailing blanks are cut. Leading ones stay part of the key, although SplitNumberFormat
    // trims both ends when it reads the value.
    qsizetype n = stored.size();
    while (n > 0 && stored.at(n - 1) == ' ') --n;
    return stored.left(n);
}
}  // namespace

NumberFormat InterpretNumberFormat(const QString& kind, const QString& stored) {
    const FormatKind* k = formatKind(kind);
    if (!k) throw SqlError(kind, QStringLiteral("没有这种单据编号：") + kind);
    QString prefix, format;
    SplitNumberFormat(stored, QString::fromLatin1(k->defaultFormat), prefix, format);
    // Clearing the format after the split keeps the prefix. From "CG;YYMMDD-001" an InDent gets
    // CG, day, "-" and 3 digits, while a Receipt gets CG, month, no separator and 5 digits.
    if (!k->format) format.clear();
    return ReadNumberFormat(prefix, format);
}

// One row for each kind under the empty stored text, in the order kind, text, prefix, by day,
// separator, width. "In" gives "", "", 1, "", 3 after its name, while "Receipt" gives 0 and 5
// because its format is cleared.
QList<QList<schema::Value>> DefaultNumberFormatRows() {
    QList<QList<schema::Value>> rows;
    for (const FormatKind& k : kFormatKinds) {
        const NumberFormat f = InterpretNumberFormat(QString::fromLatin1(k.kind), QString());
        const QByteArray prefix = f.prefix.toUtf8(), sep = f.separator.toUtf8();
        rows << QList<schema::Value>{k.kind, "", prefix.constData(), f.byDay ? 1 : 0, sep.constData(), f.width};
    }
    return rows;
}

// Brings sNoFormat in line with the formats all units use. The distinct pairs of kind and text are
// collected first, then compared with the stored rows: a missing pair is inserted, a differing one
// updated, an equal one skipped. Rows no unit uses any more stay, and a second run without changes
// writes nothing.
void TDBVar::RegisterNumberFormats(SqlTransaction& tx) {
    QStringList columns;
    for (const FormatKind& k : kFormatKinds) columns << QString::fromLatin1(k.column);
    QSet<QPair<QString, QString>> wanted;
    // InDent_Fmt stands twice in this list, for InDent and for Receipt, so the values are read by
    // position in kFormatKinds and not by column name.
    QSqlQuery units = tx.Exec(QStringLiteral("select ") + columns.join(',') + QStringLiteral(" from cComUnit"));
    while (units.next())
        for (int i = 0; i < columns.size(); ++i)
            wanted.insert({QString::fromLatin1(kFormatKinds[i].kind), registeredText(units.value(i).toString())});
    QHash<QPair<QString, QString>, QString> known;
    // Folds a reading into one comparable text, such as "RK|1|-|3", so that a change in any of the
    // four parts shows as a difference.
    const auto described = [](const NumberFormat& f) {
        return f.prefix + '|' + QString::number(f.byDay) + '|' + f.separator + '|' + QString::number(f.width);
    };
    QSqlQuery stored = tx.Exec(QStringLiteral("select Kind, Fmt_Text, No_Prefix, By_Day, No_Sep, No_Width from sNoFormat"));
    while (stored.next())
        known.insert({stored.value(0).toString().trimmed(), registeredText(stored.value(1).toString())},
                     described({stored.value(2).toString(), stored.value(3).toInt() == 1, stored.value(4).toString().trimmed(),
                                stored.value(5).toInt()}));
    for (const auto& [kind, text] : wanted) {
        const NumberFormat f = InterpretNumberFormat(kind, text);
        const auto found = known.constFind({kind, text});
        if (found != known.constEnd() && *found == described(f)) continue;
        // One parameter order serves both statements: the four parts first, then kind and text,
        // which the update needs last for its where clause. Reordering either statement means
        // reordering this list.
        const QVariantList parts{f.prefix, f.byDay ? 1 : 0, f.separator, f.width, kind, text};
        if (found == known.constEnd())
            tx.Exec(QStringLiteral("insert into sNoFormat (No_Prefix, By_Day, No_Sep, No_Width, Kind, Fmt_Text) values (?,?,?,?,?,?)"),
                    parts);
        else
            tx.Exec(QStringLiteral("update sNoFormat set No_Prefix=?, By_Day=?, No_Sep=?, No_Width=? where Kind=? and Fmt_Text=?"),
                    parts);
    }
}

namespace {
bool firebird() { return AppSetup.IsFirebird(); }
QString ymd(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString num(int n) { return QString::number(n); }

// " select * from P_GetMaxNo_X('a', 'b', 0) ": the Firebird form of every numbering text.
// The last argument makes it a preview: the saves take their numbers themselves.
QString fbCall(const QString& proc, const QStringList& args, const QString& sep = QStringLiteral(", ")) {
    QStringList quoted;
    for (const QString& a : args) quoted << QuotedStr(a);
    return QStringLiteral(" select * from ") + proc + '(' + quoted.join(sep) + sep + QStringLiteral("0) ");
}

// The SQL Server text of "largest counter + 1": var takes the next value of head + width
// digits.  The lock hint makes a second saving batch wait for the first to commit; a counter
// beyond its digits stops the batch with a message instead of yielding a null number.
struct MsCounter {
    QString var;
    // The variable holds first the bare counter and then the finished number, so the length has to
    // cover head and digits together.
    int varLength;
    QString column;
    QString from;    // table and lock hint
    QString where;   // the conditions, starting without "and"
    QString head;    // a text expression: the quoted parts joined by '+'
    // Also the number of characters cut from the right end of the column, so the endings of the
    // counted rows have to be numeric.
    int width;
    // When off, the batch leaves the number in the variable and returns no row for it.
    bool withSelect;
};

// Example with head 'RK2403' and width 5: the largest ending 00041 plus 1 gives 42, three zeros
// are put before it, and the variable ends as RK240300042. With no matching row max is null and
// the first number is RK240300001. The endings are compared as texts, which agrees with their
// numeric order only because they have equal length.
QString msCounterText(const MsCounter& c) {
    const QString w = num(c.width);
    QString t = QStringLiteral("declare ") + c.var + QStringLiteral(" varchar(") + num(c.varLength) +
                QStringLiteral(") select ") + c.var + QStringLiteral("=max(right(") + c.column + ',' + w +
                QStringLiteral("))+1 from ") + c.from + QStringLiteral(" where ") + c.where;
    // NewMaterialIDSql searches for this literal, including the "+" before it and the blank after
    // it, so a change of the spelling here has to be made there too.
    t += QStringLiteral(" if (") + c.var + QStringLiteral(" is NULL) select ") + c.var + '=' + c.head + QStringLiteral("+'") +
         QString(c.width - 1, '0') + QStringLiteral("1' ");
    // After 99999 at width 5 the sum is 100000, six characters long, and this branch ends the
    // batch. The rollback runs only when a transaction is open.
    t += QStringLiteral(" else begin if (len(") + c.var + QStringLiteral(")>") + w +
         QStringLiteral(") begin RAISERROR(N'单据号已用完，请修改单位信息中的单号格式',16,1) if @@TRANCOUNT>0 rollback tran return end");
    t += QStringLiteral(" select ") + c.var + '=' + c.head + QStringLiteral("+REPLICATE(0,") + w + QStringLiteral("-len(") +
         c.var + QStringLiteral("))+convert(varchar,") + c.var + QStringLiteral(") end ");
    if (c.withSelect) t += QStringLiteral(" select ") + c.var + ' ';
    return t;
}

// A numbered document: its number column and table, its Firebird procedure and its format kind.
struct DocKind {
    const char* column;
    const char* table;
    const char* procedure;
    const char* kind;
    // Example for the month form with prefix CG: numbers are 11 characters long, so CG240305-001
    // with its 12 is left out, although it also starts with CG2403. Its last five characters,
    // 5-001, could not be counted up.
    bool sameLength;   // purchase orders and receipts ignore numbers of another length
    bool tableLock;    // out documents keep their exclusive table lock
};

const DocKind kOut{"OutBase_No", "aOutMemo", "P_GetMaxNo_Out", "Out", false, true};
const DocKind kIn{"InWare_No", "aAuditor", "P_GetMaxNo_In", "In", false, false};
const DocKind kInDent{"InDent_No", "aInDent", "P_GETMAXNO_INDENT", "InDent", true, false};
const DocKind kReceipt{"Receipt_No", "aReceipt", "P_GetMaxNo_Receipt", "Receipt", true, false};
const DocKind kPrice{"Price_No", "aOutPrice", "P_GetMaxNo_Price", "Price", false, false};
const DocKind kHold{"Hold_No", "aHold", "P_GetMaxNo_Hold", "Hold", false, false};
const DocKind kPact{"Pact_No", "aPact", "P_GetMaxNo_Pact", "Pact", false, false};
const DocKind kChk{"Chk_No", "aCheck", "P_GetMaxNo_Chk", "Chk", false, false};

// The current unit's reading of a kind's format, from what LoadNumberFormats kept.
NumberFormat currentFormat(const DocKind& d) {
    const FormatKind* k = formatKind(QLatin1String(d.kind));
    return ReadNumberFormat(CompanyInfor.*k->prefix, k->format ? CompanyInfor.*k->format : QString());
}

// HOLDLOCK keeps the lock until the transaction ends and covers the searched range, so a second
// batch also waits where no number with this head exists yet.
QString lockedFrom(const QString& table, bool tableLock) {
    return table + (tableLock ? QStringLiteral(" with(TABLOCKX)") : QStringLiteral(" with(UPDLOCK,HOLDLOCK)"));
}

// The unit's own prefix applies to counters made from this entry; NewFixNoSql may put a client
// type's prefix in its place.
const DocKind kFix{"Fix_No", "bCarFix", "P_GetMaxNo_Fix", "Fix", false, false};
const DocKind* const kCountedKinds[] = {&kOut, &kIn, &kInDent, &kReceipt, &kPrice, &kHold, &kPact, &kChk, &kFix};

// The counter rows of one kind's numbers in a unit's format: per head, the largest counter a
// take without the row finds among the stored numbers.  An ending that is no number makes no
// row, and its take stays as it was.
void createCounters(SqlTransaction& tx, const DocKind& k, const QString& unit, const NumberFormat& f) {
    const QString column = QString::fromLatin1(k.column);
    const int dateLength = f.byDay ? 6 : 4;
    const int headLength = int(f.prefix.size()) + dateLength + int(f.separator.size());
    const QString width = num(f.width), length = num(headLength + f.width);
    // The separator within brackets: a bare "-" is no valid pattern.
    const QString separator = f.separator.isEmpty() ? QString() : '[' + f.separator + ']';
    // Describes what follows the prefix, for example [0-9]{6}[-][0-9]{3}. The prefix is left out
    // of the pattern and matched by "starting with", so characters special to "similar to" need no
    // escape in it.
    const QString shape = QStringLiteral("[0-9]{%1}%2[0-9]{%3}").arg(dateLength).arg(separator).arg(f.width);
    const QString sameLength = k.sameLength ? QStringLiteral(" and char_length(n.%1) = %2").arg(column, length) : QString();
    // The not exists condition leaves a counter row already there untouched, so running this again
    // cannot set a counter back. The texts go in by one arg call, which does not expand marks
    // inside inserted values. The seven bound values follow the order of the question marks, which
    // is why the unit appears three times.
    tx.Exec(QStringLiteral("insert into sNoCounter (ComUnit_ID, Kind, Head, Last_Counter) "
                           "select ?, ?, Head, cast(Ending as bigint) from (select d.Head, "
                           "(select max(right(n.%1, %2)) from %3 n where n.ComUnit_ID = ? and n.%1 starting with d.Head%4) Ending "
                           "from (select distinct left(%1, %5) Head from %3 where ComUnit_ID = ? and %1 starting with ? and "
                           "char_length(%1) = %6 and substring(%1 from %7) similar to '%8') d "
                           "where not exists (select 1 from sNoCounter c where c.ComUnit_ID = ? and c.Kind = ? and c.Head = d.Head)) "
                           "where Ending similar to '[0-9]+'")
                .arg(column, width, QString::fromLatin1(k.table), sameLength, num(headLength), length,
                     num(int(f.prefix.size()) + 1), shape),
            {unit, QString::fromLatin1(k.kind), unit, unit, f.prefix, unit, QString::fromLatin1(k.kind)});
}

// The SQL Server text of the general pattern with the given prefix.
QString msDocumentNoSql(const DocKind& k, const QString& prefix, const QString& unit, const QDate& date, const QString& var,
                        bool withSelect) {
    // Only the prefix is exchanged; date form, separator and width stay those of the current unit.
    // The unit argument merely limits which rows are counted.
    NumberFormat format = currentFormat(k);
    format.prefix = prefix;
    const NumberHead h = format.head(date);
    const QString column = QString::fromLatin1(k.column);
    // LikeEscaped and the escape clause belong together: a "%" or "_" in a prefix has to match
    // itself and not act as a wildcard.
    QString where = column + QStringLiteral(" like ") + QuotedStr(LikeEscaped(h.head) + '%') + QStringLiteral(" escape '\\'");
    if (k.sameLength) where += QStringLiteral(" and len(") + column + QStringLiteral(")=") + num(h.head.size() + h.width);
    where += QStringLiteral(" and ComUnit_ID = ") + QuotedStr(unit);
    const QString headExpr = QuotedStr(prefix) + '+' + QuotedStr(h.head.mid(prefix.size()));
    return msCounterText({var, int(h.head.size()) + h.width, column, lockedFrom(QString::fromLatin1(k.table), k.tableLock),
                          where, headExpr, h.width, withSelect});
}

// Under Firebird var and withSelect have no effect: the procedure call always returns a row and
// declares no variable.
QString documentNoSql(const DocKind& k, const QString& unit, const QDate& date, const QString& var, bool withSelect) {
    if (firebird()) return fbCall(QString::fromLatin1(k.procedure), {unit, ymd(date)});
    return msDocumentNoSql(k, currentFormat(k).prefix, unit, date, var, withSelect);
}
}  // namespace

// Gives the Firebird database its counter rows for the documents already stored, for each unit and
// kind; under SQL Server it does nothing, as the texts there search the largest number themselves.
// An empty table list means every counted kind, otherwise only those whose table is named, in any
// case of letters.
void CreateNumberCounters(SqlTransaction& tx, const QStringList& tables) {
    if (!firebird()) return;
    QList<const DocKind*> kinds;
    for (const DocKind* k : kCountedKinds) {
        const QString table = QString::fromLatin1(k->table);
        if (!tables.isEmpty() && !tables.contains(table, Qt::CaseInsensitive)) continue;
        // A table not in this database is passed over, since createCounters would fail on it.
        // Firebird keeps unquoted names in upper case, hence toUpper.
        if (tx.Value(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = ?"), {table.toUpper()}).toInt())
            kinds << k;
    }
    if (kinds.isEmpty()) return;
    QStringList columns{QStringLiteral("ComUnit_ID")};
    for (const DocKind* k : kinds) columns << QString::fromLatin1(formatKind(QLatin1String(k->kind))->column);
    QSqlQuery units = tx.Exec(QStringLiteral("select ") + columns.join(',') + QStringLiteral(" from cComUnit"));
    // All units are read into memory before the first insert, so no result is being walked while
    // createCounters works in the same transaction. Column 0 is the unit, and the format of
    // kinds[i] is in column i + 1.
    QList<QStringList> formats;
    while (units.next()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i) row << units.value(i).toString();
        formats << row;
    }
    for (const QStringList& row : formats)
        for (int i = 0; i < kinds.size(); ++i)
            createCounters(tx, *kinds[i], row[0].trimmed(), InterpretNumberFormat(QString::fromLatin1(kinds[i]->kind), row[i + 1]));
}

// Loads the current unit's name, card prefix and number formats, then registers the formats of all
// units. CurComUnitID has to be set before. When the query fails or finds no unit, the record
// stays empty, every value reads as an empty text, and each kind gets its default format with no
// prefix.
void TDBVar::LoadNumberFormats() {
    QSqlRecord row;
    try {
        // With "select *" a column absent from the table does not fail the query; its value is
        // simply read as empty.
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select * from cComUnit where ComUnit_ID=?"), {CurComUnitID});
        if (q.next()) row = q.record();
    } catch (const SqlError&) {
    }
    CurComUnitName = row.value(QStringLiteral("ComUnit_Name")).toString().trimmed();
    LeaguerCardPre = row.value(QStringLiteral("LeaguerCard_Pre")).toString().trimmed();
    // Receipt is skipped because it has no format member to write to; its prefix is already filled
    // by the InDent row, which shares it.
    for (const FormatKind& k : kFormatKinds)
        if (k.format)
            SplitNumberFormat(row.value(QString::fromLatin1(k.column)).toString(), QString::fromLatin1(k.defaultFormat),
                              CompanyInfor.*k.prefix, CompanyInfor.*k.format);
    // The numbering procedures read the formats as registered here: formats stored by an
    // older version, or written into the database by hand, get registered at login.
    if (!MainDatabase().isOpen()) return;
    try {
        RunSave(MainDatabase(), [this](SqlTransaction& tx) { RegisterNumberFormats(tx); });
    } catch (const SqlError& e) {
        // A failed registration is reported but not passed on, so the caller continues with the
        // formats loaded above.
        UserPrompts().ShowError(QStringLiteral("单号格式登记失败，相关单据将无法取号：") + e.message);
    }
}

QString TDBVar::NewOutBaseNoSql(const QDate& date) { return documentNoSql(kOut, CurComUnitID, date, QStringLiteral("@NewNo"), true); }
QString TDBVar::NewInWareNoSql(const QString& unit, bool withSelect, const QDate& date) {
    return documentNoSql(kIn, unit, date, QStringLiteral("@NewNo"), withSelect);
}
// The other variable name lets this text stand in one batch with NewInWareNoSql's, as T-SQL
// accepts a variable's declaration only once per batch.
QString TDBVar::NewInWareNoISql(const QString& unit, const QDate& date) {
    return documentNoSql(kIn, unit, date, QStringLiteral("@NewNoI"), true);
}
QString TDBVar::NewChkNoSql(const QDate& date) { return documentNoSql(kChk, CurComUnitID, date, QStringLiteral("@NewNo"), true); }
QString TDBVar::NewInDentNoSql(const QDate& date) { return documentNoSql(kInDent, CurComUnitID, date, QStringLiteral("@NewNo"), true); }
QString TDBVar::NewReceiptNoSql(const QDate& date) {
    return documentNoSql(kReceipt, CurComUnitID, date, QStringLiteral("@NewNo"), true);
}

// Accepts Price, Hold and Pact only; any other kind throws, even one that is numbered elsewhere,
// such as In.
QString NewPresaleNoSql(const QString& kind, const QDate& date) {
    for (const DocKind* k : {&kPrice, &kHold, &kPact})
        if (kind == QLatin1String(k->kind)) return documentNoSql(*k, DBVarObj->CurComUnitID, date, QStringLiteral("@NewNo"), true);
    throw SqlError(kind, QStringLiteral("不是售前单据的种类：") + kind);
}

// Numbers run per year here: prefix, two year digits and four counter digits, so HT in 2024 starts
// with HT240001. The 6 added to the prefix length is those 2 and 4. Firebird gets the client and
// no prefix, SQL Server the prefix and no client.
QString NewClientPactNoSql(const QString& client, const QString& prefix, const QDate& date) {
    const QString unit = DBVarObj->CurComUnitID;
    if (firebird()) return fbCall(QStringLiteral("P_GetMaxNo_PactClient"), {unit, ymd(date), client});
    const QString year = date.toString(QStringLiteral("yy"));
    const QString where = QStringLiteral("Pact_No like ") + QuotedStr(LikeEscaped(prefix + year) + '%') +
                          QStringLiteral(" escape '\\' and ComUnit_ID = ") + QuotedStr(unit);
    return msCounterText({QStringLiteral("@NewNo"), int(prefix.size()) + 6, QStringLiteral("Pact_No"), lockedFrom(QStringLiteral("aPact"), false),
                          where, QuotedStr(prefix) + '+' + QuotedStr(year), 4, true});
}

// The first rule that fits decides, so a type name holding both words counts as rental. In March
// 2024 a rental repair starts at 租2403-0001 and a large-vehicle one at 24-000001, the latter only
// with BigFixNo on. Every other name takes the unit's repair format, with the prefix chosen below.
QString TDBVar::NewFixNoSql(const QString& clientTypeName, const QDate& date) {
    if (firebird()) return fbCall(QStringLiteral("P_GetMaxNo_Fix"), {CurComUnitID, ymd(date), clientTypeName});
    // Rental and large-vehicle repairs count the repairs of every client type named with the word.
    const auto byWord = [&](const QString& word, const QString& head, int width) {
        // The head consists of fixed characters and date digits, so its like pattern needs no
        // escape.
        return msCounterText({QStringLiteral("@NewNo"), 15, QStringLiteral("Fix_No"), lockedFrom(QStringLiteral("bCarFix"), false),
                              QStringLiteral("ComUnit_ID = ") + QuotedStr(CurComUnitID) +
                                  QStringLiteral(" and ClientType_ID in (select ClientType_ID from cClientType where "
                                                 "ClientType_Name like '%") +
                                  word + QStringLiteral("%') and Fix_No like ") + QuotedStr(head + '%'),
                              QuotedStr(head), width, true});
    };
    if (clientTypeName.contains(QStringLiteral("租赁")))
        return byWord(QStringLiteral("租赁"), QStringLiteral("租") + date.toString(QStringLiteral("yyMM")) + '-', 4);
    if (SysPara.BigFixNo.on() && clientTypeName.contains(QStringLiteral("大车")))
        return byWord(QStringLiteral("大车"), date.toString(QStringLiteral("yy")) + '-', 6);
    // With ClientFixNo on, the client type's abbreviation replaces the unit's prefix, so each
    // abbreviation has its own run of numbers.
    const QString prefix =
        SysPara.ClientFixNo.on()
            ? SqlValue(QStringLiteral("select ClientType_CAbbr from cClientType where ClientType_Name=?"), {clientTypeName})
                  .trimmed()
            : CompanyInfor.FixPre;
    return msDocumentNoSql(kFix, prefix, CurComUnitID, date, QStringLiteral("@NewNo"), true);
}

QString TDBVar::NewClientIDSql(const QString& clientTypeID, bool withSelect) {
    if (firebird()) return fbCall(QStringLiteral("P_GetMaxNo_Client"), {CurComUnitID, clientTypeID}, QStringLiteral(","));
    // Client type 01 starts at 01000001. matebad001 has to be excluded by name: its last six
    // characters are bad001, which the +1 cannot turn into a number. IDs of six characters or
    // fewer are not counted either.
    return msCounterText({QStringLiteral("@NewNo"), 12, QStringLiteral("Client_ID"), lockedFrom(QStringLiteral("aClient"), false),
                          QStringLiteral("ComUnit_ID = ") + QuotedStr(CurComUnitID) + QStringLiteral(" and ClientType_ID=") +
                              QuotedStr(clientTypeID) +
                              QStringLiteral(" and Client_ID<>'gr001' and Client_ID<>'matebad001' and len(Client_ID)>6 "),
                          QuotedStr(clientTypeID), 6, withSelect});
}

QString TDBVar::NewCardNoSql(const QString& cardTypeID, const QString& clientTypeID) {
    // The setting decides what stands between the unit's card prefix and the six digits: the card
    // type, the client type for "C", or nothing. With prefix V and middle 02 the first card is
    // V02000001. The prefix comes from LoadNumberFormats.
    const QString middle = SysPara.CardTypePre.on()   ? cardTypeID
                           : SysPara.CardTypePre.text == QLatin1String("C") ? clientTypeID
                                                                       : QString();
    if (firebird()) return fbCall(QStringLiteral("P_GetMaxNo_Card"), {CurComUnitID, middle}, QStringLiteral(","));
    const QString head = LeaguerCardPre + middle;
    return msCounterText({QStringLiteral("@CardNo"), 20, QStringLiteral("Leaguer_Card"), lockedFrom(QStringLiteral("aClient"), false),
                          QStringLiteral("Leaguer_Card like ") + QuotedStr(LikeEscaped(head) + '%') +
                              QStringLiteral(" escape '\\' and ComUnit_ID=") + QuotedStr(CurComUnitID) +
                              QStringLiteral(" and len(Leaguer_Card)>=6 "),
                          QuotedStr(head), 6, true});
}

QString TDBVar::NewSupplierIDSql(bool withSelect) {
    if (firebird()) return fbCall(QStringLiteral("P_GetMaxNo_Supply"), {CurComUnitID});
    // The rows are chosen by Supplier_Level and not by how the ID begins, while a new ID always
    // starts with 03: the first is 0300001, and after 0300012 comes 0300013.
    return msCounterText({QStringLiteral("@NewNo"), 12, QStringLiteral("SupplierCom_ID"), lockedFrom(QStringLiteral("cSupplierCom"), false),
                          QStringLiteral("ComUnit_ID = ") + QuotedStr(CurComUnitID) +
                              QStringLiteral(" and Supplier_Level='03' and len(SupplierCom_ID)>5 "),
                          QStringLiteral("'03'"), 5, withSelect});
}

// Type and province form the head and three digits follow, so type 1 with province 44 starts at
// 144001 and has room up to 144999.
QString TDBVar::NewSupplySelfIDSql(const QString& supplyTypeID, const QString& provinceID, bool withSelect) {
    if (firebird()) return fbCall(QStringLiteral("P_GetMaxNo_SelfSupply"), {CurComUnitID, supplyTypeID, provinceID}, QStringLiteral(","));
    const QString head = supplyTypeID + provinceID;
    return msCounterText({QStringLiteral("@SelfNo"), 12, QStringLiteral("SupplySelf_ID"), lockedFrom(QStringLiteral("cSupplierCom"), false),
                          QStringLiteral("ComUnit_ID = ") + QuotedStr(CurComUnitID) + QStringLiteral(" and SupplySelf_ID like ") +
                              QuotedStr(LikeEscaped(head) + '%') + QStringLiteral(" escape '\\' and len(SupplySelf_ID)>3 "),
                          QuotedStr(head), 3, withSelect});
}

// There is no unit condition: the codes of a category are counted across all units.
QString TDBVar::NewMaterialIDSql(const QString& categoryPrefix) {
    // The first code of a category is "<prefix>010001"; later ones count up the last 6 digits.
    QString t = msCounterText({QStringLiteral("@MateID"), 15, QStringLiteral("Material_ID"),
                               lockedFrom(QStringLiteral("aMaterial"), false),
                               QStringLiteral("Material_ID like ") + QuotedStr(LikeEscaped(categoryPrefix) + '%') +
                                   QStringLiteral(" escape '\\'"),
                               QuotedStr(categoryPrefix), 6, true});
    // Changes only the branch for a category without codes. Had the searched text no match, the
    // first code would silently end in 000001.
    return t.replace(QStringLiteral("+'000001' "), QStringLiteral("+'010001' "));
}

// Colours have a plain integer key without head or padding, so this text does not go through
// msCounterText.
QString TDBVar::NewColorIDSql() {
    return QStringLiteral("declare @MateID int select @MateID=max(Color_ID)+1 from cColor with(UPDLOCK,HOLDLOCK)  "
                          "if (@MateID is NULL) select @MateID=1 select @MateID ");
}

// An empty head and the condition 1=1 make one run of two digits over the whole table, from 01 to
// 99; the next request ends with the used-up message.
QString TDBVar::NewMaterialUnitIDSql() {
    return msCounterText({QStringLiteral("@MateID"), 2, QStringLiteral("MaterialUnit_ID"),
                          lockedFrom(QStringLiteral("cMaterialUnit"), false), QStringLiteral("1=1"), QStringLiteral("''"), 2, true});
}

// Takes a number inside the caller's transaction. The procedure name cannot be bound as a
// parameter and is joined into the text, so it must be P_ followed by letters and underscores
// only. The arguments are bound, and nothing is added to them: unlike in fbCall, the caller
// supplies the last one too.
QString TDBVar::TakeNumber(SqlTransaction& tx, const QString& procedure, const QVariantList& args) {
    static const QRegularExpression name(QStringLiteral("^P_[A-Za-z_]+$"));
    if (!name.match(procedure).hasMatch()) throw SqlError(procedure, QStringLiteral("不是编号过程：") + procedure);
    QStringList marks;
    for (qsizetype i = 0; i < args.size(); ++i) marks << QStringLiteral("?");
    const QString sql = QStringLiteral("select * from ") + procedure + '(' + marks.join(',') + ')';
    const QString value = tx.Value(sql, args).toString().trimmed();
    // An empty result throws, so the caller never goes on with a document that has no number.
    if (value.isEmpty()) throw SqlError(sql, QStringLiteral("没有取得新的编号"));
    return value;
}

qint64 TDBVar::TakeRowKey(SqlTransaction& tx, const QString& unit, const QString& kind, const QString& table,
                          const QString& column) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Both names are bound as values, yet each has to be a plain identifier: aInDent passes, while
    // a name with a blank, a dot or a leading digit throws before the database is asked.
    if (!name.match(table).hasMatch() || !name.match(column).hasMatch())
        throw SqlError(table + '.' + column, QStringLiteral("表名或列名不正确"));
    return tx.Value(QStringLiteral("select NewKey from P_NextKey(?,?,?,?)"), {unit, kind, table, column}).toLongLong();
}
