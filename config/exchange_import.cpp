/*
 * Imports an exchange file in two phases: its text is first parsed into a list of ExchangeAction,
 * and that list is then run against the database. Reader walks the tokens with one shared
 * position, checks tables against the accepted ones and columns against the database through
 * Columns, and records why it refuses. Runner does not execute the file's own text; it builds each
 * statement anew and binds the values, typed for their columns. ImportExchangeFile joins the two,
 * testing the end line, the kind and the units before the first write and making all writes inside
 * one RunSave call. ParseSeriesText is the parser for files without a unit mark.
 */
#include "config/exchange_import.h"

#include "common/message_boxes.h"
#include "config/company_units.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/numbering.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "config/exchange_format.h"
#include "config/exchange_writer.h"
#include "shell/shell_services.h"

#include <QFile>
#include <QHash>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

namespace {
// Only a bare word matches, so a quoted value that reads 'delete' is never taken for a keyword.
bool is(const SqlToken& t, const char* word) {
    return t.kind == SqlToken::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
bool punct(const SqlToken& t, char c) { return t.kind == SqlToken::Punct && t.text == QChar::fromLatin1(c); }
// Column names go into statements unquoted, so a name must start with a letter or underscore and
// have no dot.
bool identifier(const SqlToken& t) {
    return t.kind == SqlToken::Word && !t.text.isEmpty() && (t.text[0].isLetter() || t.text[0] == '_') &&
           !t.text.contains('.');
}

// The columns of the tables met, as the database holds them.
class Columns {
public:
    explicit Columns(QSqlDatabase db) : db_(db) {}
    // Asks the database once for each table. The reference points into the hash and may become
    // invalid when another table is added, so use it before asking for a different one.
    const QSqlRecord& of(const QString& table) {
        auto it = records_.find(table);
        if (it == records_.end()) it = records_.insert(table, db_.record(table));
        return *it;
    }
    // A table the database does not know has an empty record, so no column is found in it.
    bool has(const QString& table, const QString& column) { return of(table).indexOf(column) >= 0; }
    // Cached under table and key count, for example "cComUnit/1", because one table may be
    // accepted with several counts. The names are in upper case to match those keyConditions
    // collects, and as a set they have no order.
    const QSet<QString>& keyOf(const QString& table, int keys) {
        const QString name = table + '/' + QString::number(keys);
        auto it = keys_.find(name);
        if (it == keys_.end()) {
            QSet<QString> key;
            for (const QString& c : KeyColumns(db_, table, keys)) key << c.toUpper();
            it = keys_.insert(name, key);
        }
        return *it;
    }

private:
    QSqlDatabase db_;
    QHash<QString, QSqlRecord> records_;
    QHash<QString, QSet<QString>> keys_;
};

// Reads one statement or block at a time from the tokens; each reader says what it found or why not.
class Reader {
public:
    // Keeps references, not copies: the tokens, the columns and the result must outlive the
    // reader.
    Reader(const QList<SqlToken>& tokens, Columns& columns, ParsedExchange* out)
        : t_(tokens), columns_(columns), out_(out) {}

    // Returns false so that a reader can record its reason and give up in one statement.
    bool refuse(const QString& why) {
        out_->refusal = why;
        return false;
    }
    // The next token to read. insert and remove stop on the ";" and leave it to the caller, while
    // stockBlock goes past its closing "end". After a refusal the position means nothing.
    qsizetype pos = 0;
    bool atEnd() const { return pos >= t_.size(); }
    const SqlToken& at(qsizetype i) const {
        // Stands for everything past the end. It matches no keyword, name, quoted value or
        // punctuation mark, so the readers can look ahead without testing the length.
        static const SqlToken none{SqlToken::Punct, QString()};
        return i < t_.size() ? t_[i] : none;
    }

    // "<table>" among the accepted ones, in the accepted spelling.
    bool table(const QList<AcceptedTable>& accepted, QString* name, QList<int>* keys) {
        // The name is handed on in the accepted spelling because later code compares table names
        // with regard to case, as Runner::run does.
        const SqlToken& t = at(pos++);
        for (const AcceptedTable& a : accepted)
            if (t.kind == SqlToken::Word && t.text.compare(a.table, Qt::CaseInsensitive) == 0) {
                *name = a.table;
                if (keys) *keys = a.keys;
                return true;
            }
        return refuse(QStringLiteral("不接受的表：") + t.text);
    }

    // "insert into <table>(<columns>) Values(<values>)" up to the ";".
    bool insert(const QList<AcceptedTable>& accepted, ExchangeAction* a) {
        a->kind = ExchangeAction::Insert;
        if (!is(at(pos++), "insert") || !is(at(pos++), "into")) return refuse(QStringLiteral("不接受的语句"));
        if (!table(accepted, &a->table, nullptr)) return false;
        if (!punct(at(pos++), '(')) return refuse(QStringLiteral("语句格式不正确"));
        for (;;) {
            const SqlToken& c = at(pos++);
            // The names are joined into the statement later, so only columns the database has get
            // through. The exporter leaves the secret column out, and one that turns up in a file
            // is refused as well.
            if (!identifier(c) || !columns_.has(a->table, c.text) || IsSecretColumn(a->table, c.text))
                return refuse(QStringLiteral("不接受的列：") + a->table + '.' + c.text);
            a->columns << c.text;
            if (punct(at(pos), ',')) ++pos;
            else break;
        }
        if (!punct(at(pos++), ')') || !is(at(pos++), "Values") || !punct(at(pos++), '('))
            return refuse(QStringLiteral("语句格式不正确"));
        for (;;) {
            const SqlToken& v = at(pos++);
            // The writers quote numbers and dates too, so a bare number, NULL or an expression has
            // no place here.
            if (v.kind != SqlToken::Quoted) return refuse(QStringLiteral("不接受的值：") + v.text);
            a->values << v.text;
            if (punct(at(pos), ',')) ++pos;
            else break;
        }
        // typed and unitOf pair names with values by position and rely on equal counts.
        if (!punct(at(pos++), ')') || a->values.size() != a->columns.size())
            return refuse(QStringLiteral("列与值的个数不一致：") + a->table);
        // Has to wait for the whole row, because the value of Para_ID decides and it may stand
        // anywhere.
        if (IsSecretRow(a->table, a->columns, a->values)) return refuse(QStringLiteral("不接受的行：") + a->table);
        return true;
    }

    // "delete from <table> where 1=1 and <key>='<value>'…", the keys being the table's first
    // columns (and InWare_No of the stock rows), or a distribution's unit condition.
    bool remove(const QList<AcceptedTable>& accepted, bool wholeTable, ExchangeAction* a) {
        a->kind = ExchangeAction::Delete;
        QList<int> keys;
        if (!is(at(pos++), "delete") || !is(at(pos++), "from")) return refuse(QStringLiteral("不接受的语句"));
        if (!table(accepted, &a->table, &keys)) return false;
        // Nothing may stand between the table and the ";". The action then has no columns, which
        // Runner takes as a delete of all rows.
        if (wholeTable) return punct(at(pos), ';') || refuse(QStringLiteral("语句格式不正确"));
        if (!is(at(pos++), "where")) return refuse(QStringLiteral("语句格式不正确"));
        bool first = true;
        while (!punct(at(pos), ';') && !atEnd()) {
            if (!first && !is(at(pos++), "and")) return refuse(QStringLiteral("语句格式不正确"));
            // The exporter's neutral "1=1" is accepted only as the first condition and is not
            // recorded: "where 1=1 and A='7'" leaves just A with 7. Further on it is refused,
            // since 1 is no identifier.
            if (first && is(at(pos), "1") && punct(at(pos + 1), '=') && is(at(pos + 2), "1")) {
                pos += 3;
                first = false;
                continue;
            }
            first = false;
            const SqlToken& c = at(pos);
            if (!identifier(c) || !punct(at(pos + 1), '=') || at(pos + 2).kind != SqlToken::Quoted)
                return refuse(QStringLiteral("语句格式不正确"));
            a->columns << c.text;
            a->values << at(pos + 2).text;
            pos += 3;
        }
        // A delete with no condition recorded gets through only where the table is accepted with a
        // key count of 0, whose key is the empty set.
        return keyConditions(*a, keys);
    }

    // The key of the table, with the row's unit besides where the table has one.
    bool keyConditions(const ExchangeAction& a, const QList<int>& keys) {
        // Compared as sets, so order and case do not matter but completeness does. For the key A,
        // B a delete by A alone is refused, as it would take all rows sharing that A. One accepted
        // key count that fits is enough.
        QSet<QString> used;
        for (const QString& c : a.columns) used << c.toUpper();
        const bool perUnit = columns_.has(a.table, QStringLiteral("ComUnit_ID"));
        for (const int k : keys) {
            const QSet<QString>& key = columns_.keyOf(a.table, k);
            const bool keyed = used == key || (perUnit && used == (QSet<QString>(key) << QStringLiteral("COMUNIT_ID")));
            // The exporter never writes the secret row, so a delete aimed at it is refused even
            // though its key is correct.
            if (keyed && !IsSecretRow(a.table, a.columns, a.values)) return true;
        }
        return refuse(QStringLiteral("删除条件不是表的关键字：") + a.table);
    }

    // " update cComUnit set ComUnit_Level='02' where ComUnit_ID='<unit>' "
    bool levelUpdate(ExchangeAction* a) {
        a->kind = ExchangeAction::LevelUpdate;
        a->table = QStringLiteral("cComUnit");
        // All tokens but the unit must be exactly these, so the action needs to carry only the
        // unit and Runner can write the statement itself.
        const bool ok = is(at(pos), "update") && is(at(pos + 1), "cComUnit") && is(at(pos + 2), "set") &&
                        is(at(pos + 3), "ComUnit_Level") && punct(at(pos + 4), '=') &&
                        at(pos + 5) == SqlToken{SqlToken::Quoted, QStringLiteral("02")} && is(at(pos + 6), "where") &&
                        is(at(pos + 7), "ComUnit_ID") && punct(at(pos + 8), '=') && at(pos + 9).kind == SqlToken::Quoted;
        if (!ok) return refuse(QStringLiteral("不接受的语句"));
        a->columns << QStringLiteral("ComUnit_ID");
        a->values << at(pos + 9).text;
        pos += 10;
        return true;
    }

    // One update-or-insert block: its insert tells the row; the whole block must be the one
    // the export writes for that row.
    bool stockBlock(ExchangeAction* a) {
        const qsizetype start = pos;
        qsizetype i = pos;
        while (i + 1 < t_.size() && !(is(t_[i], "else") && is(t_[i + 1], "begin"))) ++i;
        if (i + 1 >= t_.size()) return refuse(QStringLiteral("语句格式不正确"));
        pos = i + 2;
        static const QList<AcceptedTable> stock{{QStringLiteral("aAuditor"), {}}, {QStringLiteral("aOutMemo"), {}}};
        if (!insert(stock, a) || !punct(at(pos++), ';') || !is(at(pos++), "end")) return false;
        // Set after the call, because insert() marks the action as Insert.
        a->kind = ExchangeAction::StockUpsert;
        const QList<SqlToken> block = t_.mid(start, pos - start);
        // The sender may run on either database, so the block is compared with the text of both
        // dialects. StockBlock is built from the values just read, and all tokens from "if" to
        // "end" must be equal; only the spacing may differ.
        for (const bool firebird : {true, false}) {
            QList<SqlToken> expected;
            if (Tokenize(StockBlock(firebird, a->table, a->columns, a->values), &expected) && expected == block) return true;
        }
        return refuse(QStringLiteral("不接受的语句块：") + a->table);
    }

private:
    const QList<SqlToken>& t_;
    Columns& columns_;
    ParsedExchange* out_;
};

bool readHeader(Reader& r, const QList<SqlToken>& tokens, ParsedExchange* parsed) {
    if (tokens.isEmpty() || tokens[0].kind != SqlToken::Comment) return r.refuse(QStringLiteral("文件第一行不是单位标记"));
    parsed->unit = tokens[0].text;
    r.pos = 1;
    return true;
}
}  // namespace

bool ParseExchangeText(const QString& text, ExchangeKind kind, QSqlDatabase db, ParsedExchange* parsed) {
    QList<SqlToken> tokens;
    Columns columns(db);
    // Made while the list is still empty; this works because the reader holds a reference and
    // Tokenize fills the same list.
    Reader r(tokens, columns, parsed);
    if (!Tokenize(text, &tokens)) return r.refuse(QStringLiteral("引号或注释未结束"));
    if (!readHeader(r, tokens, parsed)) return false;
    const QList<AcceptedTable> accepted = AcceptedTables(kind);
    while (!r.atEnd()) {
        ExchangeAction a{};
        const SqlToken& t = r.at(r.pos);
        bool ok;
        // The kind limits the statements: blocks belong to HeadFinance only and the level update
        // to Data only. In another kind they fall through to the refusal.
        if (is(t, "if") && kind == ExchangeKind::HeadFinance) ok = r.stockBlock(&a);
        else if (is(t, "delete")) ok = r.remove(accepted, false, &a);
        else if (is(t, "insert")) ok = r.insert(accepted, &a);
        else if (is(t, "update") && kind == ExchangeKind::Data) ok = r.levelUpdate(&a);
        else ok = r.refuse(QStringLiteral("不接受的语句：") + t.text);
        if (!ok) return false;
        // A block ends with its own "end" and has no ";" after it, unlike the other statements.
        if (a.kind != ExchangeAction::StockUpsert && !punct(r.at(r.pos++), ';'))
            return r.refuse(QStringLiteral("语句格式不正确"));
        // The order of the file is kept, because a delete has to run before the insert that
        // replaces its row.
        parsed->actions << a;
    }
    return true;
}

bool ParseSeriesText(const QString& text, const QStringList& tables, QSqlDatabase db, ParsedExchange* parsed) {
    QList<SqlToken> tokens;
    Columns columns(db);
    Reader r(tokens, columns, parsed);
    if (!Tokenize(text, &tokens)) return r.refuse(QStringLiteral("引号或注释未结束"));
    QList<AcceptedTable> accepted;
    // The key count 0 is a filler: whole-table deletes return before the key is looked at.
    for (const QString& t : tables) accepted << AcceptedTable{t, {0}};
    while (!r.atEnd()) {
        ExchangeAction a{};
        const SqlToken& t = r.at(r.pos);
        // Passing true for wholeTable means that a delete with any condition is refused here.
        const bool ok = is(t, "delete") ? r.remove(accepted, true, &a)
                        : is(t, "insert") ? r.insert(accepted, &a)
                                          : r.refuse(QStringLiteral("不接受的语句：") + t.text);
        if (!ok) return false;
        if (!punct(r.at(r.pos++), ';')) return r.refuse(QStringLiteral("语句格式不正确"));
        parsed->actions << a;
    }
    return true;
}

namespace {
// Runs parsed actions within the caller's transaction. Call run for each action in file order and
// then finish once; without finish, the passwords removed along with their rows would not come
// back.
class Runner {
public:
    explicit Runner(SqlTransaction& tx) : tx_(tx), columns_(tx.Database()) {}

    // Converts by the type the receiving database gives the column, not by anything in the file. A
    // text that does not fit, such as abc for an integer column, throws and ends the import.
    QVariantList typed(const QString& table, const QStringList& names, const QStringList& values) {
        const QSqlRecord& record = columns_.of(table);
        QVariantList bound;
        for (qsizetype i = 0; i < names.size(); ++i) {
            QVariant v;
            if (!TypedValue(values[i], record.field(names[i]), &v))
                throw SqlError(table, QStringLiteral("%1.%2 的值“%3”不正确").arg(table, names[i], values[i]));
            bound << v;
        }
        return bound;
    }
    // Three columns give "?,?,?".
    QString placeholders(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(','); }
    // Columns A and B give "A=? and B=?", so the values must be bound in the order of the names.
    QString conditions(const QStringList& names) {
        QStringList c;
        for (const QString& n : names) c << n + QStringLiteral("=?");
        return c.join(QStringLiteral(" and "));
    }

    void run(const ExchangeAction& a) {
        // Both reads come before the action itself, since the first action on these tables may
        // already delete the rows that hold the passwords.
        if (a.table == QLatin1String("sOperator")) keepHashes();
        if (a.table == QLatin1String("sPaEx")) keepDrawerPassword();
        switch (a.kind) {
        case ExchangeAction::Delete:
            // Without columns there is no condition either, and the table is emptied.
            tx_.RepeatValue(QStringLiteral("delete from ") + a.table +
                                (a.columns.isEmpty() ? QString() : QStringLiteral(" where ") + conditions(a.columns)),
                            typed(a.table, a.columns, a.values));
            break;
        case ExchangeAction::Insert: insert(a); break;
        case ExchangeAction::LevelUpdate:
            tx_.Exec(QStringLiteral("update cComUnit set ComUnit_Level='02' where ComUnit_ID=?"), {a.values[0]});
            break;
        case ExchangeAction::StockUpsert: upsert(a); break;
        }
    }

    void insert(const ExchangeAction& a) {
        tx_.RepeatValue(QStringLiteral("insert into ") + a.table + '(' + a.columns.join(',') + QStringLiteral(") values(") +
                            placeholders(a.columns.size()) + ')',
                        typed(a.table, a.columns, a.values));
    }

    // A row the receiver holds keeps all but its quantities, whose document totals and
    // payable or receivable follow; a new row comes in whole.
    void upsert(const ExchangeAction& a) {
        // The names in which the two kinds of document differ, so that one sequence of statements
        // serves both. They have to agree with those in StockBlock, which the file was checked
        // against. `head` is the column whose value 1 marks the line holding the document total.
        struct Rows {
            const char *table, *doc, *row, *quantities, *amount, *total, *head, *finance, *financeAmount, *financeDoc;
        };
        static const Rows kStock{"aAuditor", "InWare_No", "List_No", "In_Num,Out_Num", "In_Num*Unit_Price", "Should_Amt",
                                 "aOrder_ID", "aSupplierPay", "sPay_Amt", "InListNo"};
        static const Rows kOut{"aOutMemo", "OutBase_No", "Order_ID", "PerOut_Num", "PerOut_Num*Out_UnitPrice", "OShould_Amt",
                               "RowNo", "aShouldGet", "sGet_Amt", "OutListNo"};
        const Rows& r = a.table == QLatin1String("aAuditor") ? kStock : kOut;
        const auto u = [](const char* text) { return QString::fromLatin1(text); };
        // The complete row is converted first, so a bad value throws before anything is written
        // for it, even in a column that an update would leave alone.
        const QVariantList row = typed(a.table, a.columns, a.values);
        const auto v = [&](const QString& column) {
            for (qsizetype i = 0; i < a.columns.size(); ++i)
                if (a.columns[i].compare(column, Qt::CaseInsensitive) == 0) return row[i];
            return QVariant();
        };
        const QVariant unit = v(QStringLiteral("ComUnit_ID")), doc = v(u(r.doc)), line = v(u(r.row));
        const QString key = QStringLiteral(" where ComUnit_ID=? and %1=? and %2=?").arg(u(r.doc), u(r.row));
        // A new row is inserted as it stands, and the totals of its document are not recalculated.
        if (tx_.RepeatValue(QStringLiteral("select count(*) from ") + a.table + key, {unit, doc, line}).toInt() == 0) {
            insert(a);
            return;
        }
        QVariantList quantities;
        QStringList set;
        // "In_Num,Out_Num" becomes "In_Num=?,Out_Num=?" with two values, which are bound before
        // the three of the key.
        for (const QString& q : u(r.quantities).split(',')) {
            set << q + QStringLiteral("=?");
            quantities << v(q);
        }
        tx_.RepeatValue(QStringLiteral("update %1 set %2").arg(a.table, set.join(',')) + key,
                        quantities + QVariantList{unit, doc, line});
        // Read after the quantities were updated, so the new ones are in the sum. It has two
        // placeholders of its own, which is why unit and document are bound twice below.
        const QString sum = QStringLiteral("(select sum(%1) from %2 where ComUnit_ID=? and %3=?)").arg(u(r.amount), a.table, u(r.doc));
        // For stock rows this sets Should_Amt on the line with aOrder_ID 1, whichever line has
        // changed.
        tx_.RepeatValue(QStringLiteral("update %1 set %2=%3 where ComUnit_ID=? and %4=1 and %5=?")
                            .arg(a.table, u(r.total), sum, u(r.head), u(r.doc)),
                        {unit, doc, unit, doc});
        // Only corrects an existing payable or receivable; when the document has none, no row
        // matches and none is made.
        tx_.RepeatValue(QStringLiteral("update %1 set %2=%3 where ComUnit_ID=? and %4=?")
                            .arg(u(r.finance), u(r.financeAmount), sum, u(r.financeDoc)),
                        {unit, doc, unit, doc});
    }

    // Files carry no password: an operator who was here keeps the hash (a new one sets a
    // password at the first login), and the cash drawer keeps its password.
    void keepHashes() {
        // Reads once, before the first change. A second read after the deletes would miss the rows
        // that are gone.
        if (hashesRead_) return;
        hashesRead_ = true;
        QSqlQuery q = tx_.Exec(QStringLiteral("select Operator_ID, Pwd from sOperator"));
        while (q.next())
            if (!q.value(1).toString().isEmpty()) hashes_.insert(q.value(0).toString(), q.value(1).toString());
    }
    void keepDrawerPassword() {
        if (drawerRead_) return;
        drawerRead_ = true;
        // Stays null when there is nothing to keep, and finish then adds nothing.
        drawer_ = tx_.Value(QStringLiteral("select Para_Name from sPaEx where Para_ID='PosB_DWP'"));
    }
    // Runs after all actions, when it is known which rows are left. The drawer's row is put back
    // only if it is missing. A hash goes only to an operator whose password is empty, and an
    // operator no longer in the table matches no row.
    void finish() {
        if (drawerRead_ && !drawer_.isNull() &&
            tx_.Value(QStringLiteral("select count(*) from sPaEx where Para_ID='PosB_DWP'")).toInt() == 0)
            tx_.Exec(QStringLiteral("insert into sPaEx(Para_ID,Para_Name) values('PosB_DWP',?)"), {drawer_});
        for (auto it = hashes_.cbegin(); it != hashes_.cend(); ++it)
            tx_.Exec(QStringLiteral("update sOperator set Pwd=? where Operator_ID=? and (Pwd is null or Pwd='')"),
                     {it.value(), it.key()});
    }

private:
    SqlTransaction& tx_;
    Columns columns_;
    bool hashesRead_ = false;
    bool drawerRead_ = false;
    QVariant drawer_;
    QHash<QString, QString> hashes_;
};
}  // namespace

// Works in the caller's transaction and leaves errors to the caller. The actions should come from
// one of the parsers, since Runner joins their table and column names into its statements
// unchecked.
void RunExchangeActions(SqlTransaction& tx, const QList<ExchangeAction>& actions) {
    Runner runner(tx);
    QStringList written;
    for (const ExchangeAction& a : actions) {
        runner.run(a);
        if (a.kind == ExchangeAction::Insert || a.kind == ExchangeAction::StockUpsert) written << a.table;
    }
    runner.finish();
    // Each row added its table's name; the counters need each table once, and only after all rows
    // are in.
    written.removeDuplicates();
    CreateNumberCounters(tx, written);
}

namespace {
// `found` tells a row without the column from one whose unit is empty.
QString unitOf(const ExchangeAction& a, bool* found) {
    for (qsizetype i = 0; i < a.columns.size(); ++i)
        if (a.columns[i].compare(QLatin1String("ComUnit_ID"), Qt::CaseInsensitive) == 0) {
            *found = true;
            return a.values[i];
        }
    *found = false;
    return QString();
}

// Why not every row of the file is of the unit it must be of: a unit's data and a
// distribution carry the rows of the marked unit only (their stock quantities the sender's),
// the stock blocks for head office's finance the sender's rows.  Empty when all are.
QString unitRefusal(const ParsedExchange& parsed, ExchangeKind kind, const QString& from, QSqlDatabase db) {
    // In the remaining kinds rows of ordinary tables are not tied to a unit and are passed over
    // below.
    const bool perUnitKind = kind == ExchangeKind::Data || kind == ExchangeKind::Distribution;
    Columns columns(db);
    for (const ExchangeAction& a : parsed.actions) {
        QString expected;
        if (a.kind == ExchangeAction::LevelUpdate) expected = parsed.unit;
        else if (a.kind == ExchangeAction::StockUpsert) expected = from;
        else if (perUnitKind && columns.has(a.table, QStringLiteral("ComUnit_ID")))
            expected = a.table == QLatin1String("aRemainNum") ? from : parsed.unit;
        else continue;
        // With the mark 03 and the sender 01, a per-unit row must say 03 and a row of aRemainNum
        // 01. A statement that names no unit is refused as well, because a delete by the key alone
        // could reach rows of other units.
        bool found = false;
        const QString unit = unitOf(a, &found);
        if (!found || unit != expected)
            return QStringLiteral("文件中含有其他单位的数据（表 %1 单位“%2”），此文件只能含有单位“%3”的数据")
                .arg(a.table, unit, expected);
    }
    return QString();
}

// A unit's data whose unit is the receiver's own: the import would overwrite the receiver's
// own rows (two installations that both numbered their own unit "1").
bool isOwnUnit(const QString& unit) {
    // The current unit is settled without a query; the level '00' also catches such a unit when it
    // is not the one now current.
    if (unit == DBVarObj->CurComUnitID) return true;
    return SqlValue(QStringLiteral("select count(*) from cComUnit where ComUnit_ID=? and ComUnit_Level='00'"), {unit})
               .toInt() > 0;
}

// Deletes and level updates do not count; fileRefusal compares this number with the one in the end
// line.
qint64 rowsOf(const ParsedExchange& parsed) {
    return std::count_if(parsed.actions.cbegin(), parsed.actions.cend(), [](const ExchangeAction& a) {
        return a.kind == ExchangeAction::Insert || a.kind == ExchangeAction::StockUpsert;
    });
}

// The sending unit, now a subordinate unit, is known to the current unit as a client and a
// supplier, as the unit form makes them.
void mirrorArrivedUnits(SqlTransaction& tx, const ParsedExchange& parsed) {
    const QString current = DBVarObj->CurComUnitID;
    // Without a current unit there is nobody to make the sender known to.
    if (current.isEmpty()) return;
    for (const ExchangeAction& level : parsed.actions) {
        if (level.kind != ExchangeAction::LevelUpdate) continue;
        for (const ExchangeAction& a : parsed.actions) {
            bool found = false;
            // Pairs the level update with the insert of the same unit, wherever in the file that
            // stands, because only the insert has the name. Without such an insert nothing is
            // mirrored.
            if (a.kind != ExchangeAction::Insert || a.table != QLatin1String("cComUnit") || unitOf(a, &found) != level.values[0])
                continue;
            // A column missing from the file leaves its text empty.
            QString name, abbr;
            for (qsizetype i = 0; i < a.columns.size(); ++i) {
                if (a.columns[i].compare(QLatin1String("ComUnit_Name"), Qt::CaseInsensitive) == 0) name = a.values[i];
                if (a.columns[i].compare(QLatin1String("Com_Abbr"), Qt::CaseInsensitive) == 0) abbr = a.values[i];
            }
            WriteUnitMirrorRows(tx, current, level.values[0], QStringLiteral("02"), name, abbr);
        }
    }
}

// Why the file cannot be imported as the kind asked for; empty when it can.
QString fileRefusal(const QByteArray& bytes, ExchangeKind kind, ParsedExchange* parsed, ExchangeEnd* end) {
    QByteArray body;
    QString why;
    // The end line comes first: the checksum is over raw bytes, and only the body goes on to the
    // parser, which would refuse the end comment as a statement.
    if (!SplitExchangeEnd(bytes, &body, end, &why)) return why;
    // Tested before parsing, because the kind decides which tables and statements are accepted;
    // the wrong file would otherwise be turned down for some odd statement.
    if (end->kind != ExchangeKindName(kind)) return QStringLiteral("文件的种类不符：这不是要导入的这种文件");
    QString text;
    if (!DecodeExchangeText(body, &text, &why)) return why;
    if (!ParseExchangeText(text, kind, MainDatabase(), parsed)) return parsed->refusal;
    if (rowsOf(*parsed) != end->rows) return QStringLiteral("文件不完整：文件中的行数与结尾标记不符");
    return QString();
}
}  // namespace

bool ImportExchangeFile(const QString& fileName, ExchangeKind kind, bool receiveMode) {
    const QString failed = QStringLiteral("数据导入失败！");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(failed + QStringLiteral("\r\n文件") + fileName + QStringLiteral("丢失！"));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    StepProgress(5);
    ParsedExchange parsed;
    ExchangeEnd end;
    const QString refusal = fileRefusal(bytes, kind, &parsed, &end);
    // Each return from here on hides the progress display first.
    const auto refuse = [](const QString& message) {
        HideProgress();
        ShowError(message);
        return false;
    };
    if (!refusal.isEmpty()) {
        if (kind == ExchangeKind::Code)
            return refuse(QStringLiteral("文件里含有非法数据，请选择正确的代码文件！\r\n") + refusal);
        return refuse(failed + QStringLiteral("\r\n") + refusal + QStringLiteral("\r\n未作任何修改。"));
    }
    // The row check below cannot notice this: a file for unit 03 is consistent in itself, yet
    // receiver 05 must not take it.
    if (receiveMode && parsed.unit != DBVarObj->CurComUnitID) {
        HideProgress();
        ShowWarning(QStringLiteral("接收失败：单位编号不一致，不是本单位的数据，请与分发数据的单位联系！"));
        return false;
    }
    if (const QString other = unitRefusal(parsed, kind, end.from, MainDatabase()); !other.isEmpty())
        return refuse(failed + QStringLiteral("\r\n") + other + QStringLiteral("\r\n未作任何修改。"));
    // Limited to a unit's data, because a distribution is meant to carry the receiver's own unit.
    if (kind == ExchangeKind::Data && isOwnUnit(parsed.unit))
        return refuse(failed + QStringLiteral("\r\n文件中的单位编号“") + parsed.unit +
                      QStringLiteral("”与本单位的编号相同，导入会覆盖本单位自己的数据，未作任何修改。\r\n"
                                     "请先让发送数据的单位使用与本单位不同的单位编号，再重新导出。"));
    try {
        // All writes go through this one tx, from the actions to the final updates, and an
        // SqlError thrown by any of them ends up in the message below.
        RunSave([&](SqlTransaction& tx) {
            // Service rows count once, whatever quantity the remote warehouse gave them.
            if (kind == ExchangeKind::HeadFinance)
                tx.Exec(QStringLiteral("update aOutMemo set PerOut_Num=1 where Material_ID like 'FW%' and PerOut_Num<>1"));
            // Runs after the service quantities are set, so the sums that upsert takes already see
            // 1 for the lines held here.
            RunExchangeActions(tx, parsed.actions);
            // Follows the actions, so the arrived unit's own row is already stored.
            if (kind == ExchangeKind::Data) mirrorArrivedUnits(tx, parsed);
            // MidType_ID is part of the key KeyColumns gives for this table, and a null never
            // equals anything in SQL, so a later delete by key would miss rows left with a null.
            tx.Exec(QStringLiteral("update cMaterialTinyType set MidType_ID='-' where MidType_ID is NULL"));
            tx.Exec(QStringLiteral("update aMaterial set MidType_ID='-' where MidType_ID is NULL"));
        });
    } catch (const SqlError& e) {
        return refuse(failed + QStringLiteral("\r\n") + e.message);
    }
    HideProgress();
    ShowInfo(QStringLiteral("数据导入成功！"));
    return true;
}
