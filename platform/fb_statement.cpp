#include "platform/fb_statement.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <QTimer>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <ibase.h>
#include <memory>
#include <vector>

namespace {
constexpr short kCharsetUtf8 = 4;

QString statusText(const ISC_STATUS* status) {
    char buffer[512];
    const ISC_STATUS* vector = status;
    QStringList lines;
    while (fb_interpret(buffer, sizeof buffer, &vector)) lines << QString::fromUtf8(buffer);
    return lines.join(QStringLiteral(" - "));
}

bool failed(const ISC_STATUS* status, FbFailure* failure) {
    if (!(status[0] == 1 && status[1] > 0)) return false;
    if (failure) *failure = {statusText(status), QString::number(isc_sqlcode(status))};
    return true;
}

struct DaDeleter {
    void operator()(XSQLDA* da) const { std::free(da); }
};
using Da = std::unique_ptr<XSQLDA, DaDeleter>;

Da newDa(int n) {
    auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    return Da(da);
}

// A parameter as the engine described it.
struct ParamType {
    short type, length, scale, subtype;
};

// The longest text a parameter can carry: its length is a signed 16-bit number.
constexpr qsizetype kLongestText = 32767;

bool isText(short sqltype) { return (sqltype & ~1) == SQL_TEXT || (sqltype & ~1) == SQL_VARYING; }

// Characters of UTF-8 bytes: every byte that does not continue a character.
qsizetype utf8Characters(const QByteArray& text) {
    qsizetype n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A text's room in a parameter: characters of its character set (UTF8 takes four bytes a
// character), or bytes for the byte sets.
qsizetype roomOf(const ParamType& t) { return (t.subtype & 0xFF) == kCharsetUtf8 ? t.length / 4 : t.length; }
qsizetype sizeFor(const ParamType& t, const QByteArray& text) {
    return (t.subtype & 0xFF) == kCharsetUtf8 ? utf8Characters(text) : text.size();
}
// The start of the UTF-8 character at or before i: a cut there leaves whole characters.
qsizetype characterStart(const QByteArray& text, qsizetype i) {
    while (i > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    return i;
}
bool fitsDeclared(const ParamType& t, const QByteArray& text) {
    return text.size() <= t.length && sizeFor(t, text) <= roomOf(t);
}

// The place of the index-th "?" of a statement (quoted texts and comments skipped), -1 when
// there is none.
qsizetype placeOfParameter(const QString& sql, int index) {
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            const qsizetype end = sql.indexOf(c, i + 1);
            if (end < 0) return -1;
            i = end;
        } else if (c == '-' && sql.mid(i, 2) == QLatin1String("--")) {
            i = sql.indexOf('\n', i);
            if (i < 0) return -1;
        } else if (c == '/' && sql.mid(i, 2) == QLatin1String("/*")) {
            i = sql.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0) return -1;
            ++i;
        } else if (c == '?' && index-- == 0) {
            return i;
        }
    }
    return -1;
}

QString wordBefore(const QString& sql, qsizetype end) {
    while (end > 0 && sql[end - 1].isSpace()) --end;
    qsizetype start = end;
    while (start > 0 && (sql[start - 1].isLetterOrNumber() || sql[start - 1] == '_' || sql[start - 1] == '$')) --start;
    return sql.mid(start, end - start);
}

// The column a parameter of an insert or update goes into ("… (a, b) values (?, ?)", "set a=?"),
// as the statement names it; empty when the text does not tell.
QString columnOfParameter(const QString& sql, int index) {
    const qsizetype at = placeOfParameter(sql, index);
    if (at < 0) return QString();
    qsizetype before = at;
    while (before > 0 && sql[before - 1].isSpace()) --before;
    if (before > 0 && sql[before - 1] == '=') return wordBefore(sql, before - 1);
    // Its place in the values list names the column of the same place in the column list.
    static const QRegularExpression values(QStringLiteral("\\)\\s*values\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m;
    const qsizetype valuesAt = sql.lastIndexOf(values, at, &m);
    if (valuesAt < 0) return QString();
    const qsizetype open = sql.lastIndexOf('(', valuesAt);
    if (open < 0) return QString();
    const QStringList columns = sql.mid(open + 1, valuesAt - open - 1).split(',');
    int place = 0, depth = 0;
    for (qsizetype i = valuesAt + m.capturedLength(); i < at; ++i) {
        const QChar c = sql[i];
        if (c == '\'') {
            i = sql.indexOf('\'', i + 1);
            if (i < 0) return QString();
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            ++place;
        }
    }
    return place < columns.size() ? columns[place].trimmed() : QString();
}

// A text too long for the column it goes into is refused before anything is bound, naming the
// column: the engine would refuse it only after the statement ran, without saying where.
bool tooLong(const QString& sql, int index, qsizetype limit, qsizetype size, FbFailure* failure) {
    if (failure) {
        const QString column = columnOfParameter(sql, index);
        const QString field = column.isEmpty() ? QStringLiteral("第%1个值").arg(index + 1) : QStringLiteral("字段 %1 ").arg(column);
        // The engine's own code for a text too long: callers that look at codes see the same.
        *failure = {QStringLiteral("%1超长，最长%2位（现有%3位），未作修改！").arg(field).arg(limit).arg(size), QStringLiteral("-802"),
                    column};
    }
    return false;
}

// What a change writes must fit its parameters; any text must fit what a parameter can carry.
bool textsFit(const std::vector<ParamType>& params, bool writes, const QString& sql, const QVariantList& values,
              FbFailure* failure) {
    for (int i = 0; i < values.size() && size_t(i) < params.size(); ++i) {
        const QVariant& v = values[i];
        if (v.isNull() || (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)) continue;
        const QByteArray text = v.toString().toUtf8();
        const ParamType& t = params[size_t(i)];
        // Blanks at the end are dropped by the engine where they do not fit (a CHAR read back
        // padded to its room in bytes, written again).
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == ' ') --end;
        const QByteArray kept = QByteArray::fromRawData(text.constData(), end);
        if (writes && isText(t.type) && !fitsDeclared(t, kept)) return tooLong(sql, i, roomOf(t), sizeFor(t, kept), failure);
        // A blob takes any length, through the driver.
        if (text.size() > kLongestText && (t.type & ~1) != SQL_BLOB) return tooLong(sql, i, kLongestText, text.size(), failure);
    }
    return true;
}

// One prepared statement with its described parameters and its output buffers.
struct Prepared {
    isc_stmt_handle stmt = 0;
    bool cursor = true;   // a select or a selectable procedure: its rows are fetched
    int type = 0;         // isc_info_sql_stmt_…
    Da in, out;
    std::vector<ParamType> params;
    std::vector<QByteArray> outData;
    std::vector<short> outNull;
    bool busy = false;    // its cursor is open for a reader that has not finished
    quint64 used = 0;     // when it last ran, among the attachment's statements

    // A change or a procedure: its texts are stored, not only compared.
    bool writes() const {
        return type == isc_info_sql_stmt_insert || type == isc_info_sql_stmt_update || type == isc_info_sql_stmt_exec_procedure;
    }

    Prepared() = default;
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared() {
        ISC_STATUS_ARRAY status;
        if (stmt) isc_dsql_free_statement(status, &stmt, DSQL_drop);
    }
};

// A text run once: not kept yet, or run by the driver, whose values are measured still.
struct Seen {
    bool declined = false;
    bool writes = false;
    std::vector<ParamType> params;
};

// The statements of one attachment, by their text, and the read-only transaction that the
// selects of one burst on the main thread share.
struct Attachment {
    isc_db_handle db = 0;
    QHash<QString, std::shared_ptr<Prepared>> statements;
    QHash<QString, Seen> seen;   // texts run once and not kept, and those the driver runs
    QSet<QString> writers;       // selects that write (through a procedure): not read-only
    quint64 clock = 0;
    isc_tr_handle reads = 0;
};

// A connection keeps the statements it ran last; a text run once is kept at its second run.
constexpr qsizetype kKeptStatements = 256;
constexpr qsizetype kSeenTexts = 4096;

std::shared_ptr<Prepared> keptStatement(Attachment& a, const QString& sql) {
    std::shared_ptr<Prepared> p = a.statements.value(sql);
    if (p) p->used = ++a.clock;
    return p;
}

void keep(Attachment& a, const QString& sql, const std::shared_ptr<Prepared>& p) {
    if (a.statements.size() >= kKeptStatements) {
        // A statement whose cursor is still read stays alive with its reader.
        auto oldest = a.statements.begin();
        for (auto it = a.statements.begin(); it != a.statements.end(); ++it)
            if (it.value()->used < oldest.value()->used) oldest = it;
        a.statements.erase(oldest);
    }
    p->used = ++a.clock;
    a.statements.insert(sql, p);
}

// The attachments this thread has kept statements for: a schema change made here drops them.
thread_local std::vector<std::weak_ptr<Attachment>> keptHere;

QMutex cacheLock;
QHash<QString, std::shared_ptr<Attachment>>& cache() {
    static QHash<QString, std::shared_ptr<Attachment>> byConnection;
    return byConnection;
}

isc_db_handle attachmentOf(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver() || db.driverName() != QLatin1String("QIBASE")) return 0;
    // The driver hands out the attachment's handle by value (an isc_db_handle, registered or plain).
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || h.metaType().sizeOf() != int(sizeof(isc_db_handle))) return 0;
    return *static_cast<const isc_db_handle*>(h.constData());
}

// The connection's statements; those of an earlier attachment under the same name are gone
// with it.
std::shared_ptr<Attachment> attachment(const QSqlDatabase& db, isc_db_handle handle) {
    QMutexLocker lock(&cacheLock);
    std::shared_ptr<Attachment>& a = cache()[db.connectionName()];
    if (!a || a->db != handle) {
        a = std::make_shared<Attachment>();
        a->db = handle;
        std::erase_if(keptHere, [](const std::weak_ptr<Attachment>& w) { return w.expired(); });
        keptHere.push_back(a);
    }
    return a;
}

bool describe(isc_stmt_handle* stmt, Da& da, bool bind, ISC_STATUS* status) {
    const auto run = [&] {
        return bind ? isc_dsql_describe_bind(status, stmt, SQLDA_VERSION1, da.get())
                    : isc_dsql_describe(status, stmt, SQLDA_VERSION1, da.get());
    };
    if (run()) return false;
    if (da->sqld > da->sqln) {
        da = newDa(da->sqld);
        if (run()) return false;
    }
    return true;
}

std::shared_ptr<Prepared> prepare(isc_db_handle db, isc_tr_handle* tr, const QString& sql, FbFailure* failure) {
    ISC_STATUS_ARRAY status;
    auto p = std::make_shared<Prepared>();
    const QByteArray text = sql.toUtf8();
    p->out = newDa(8);
    p->in = newDa(8);
    if (isc_dsql_allocate_statement(status, &db, &p->stmt) ||
        isc_dsql_prepare(status, tr, &p->stmt, 0, text.constData(), SQL_DIALECT_V6, p->out.get()) ||
        !describe(&p->stmt, p->out, false, status) || !describe(&p->stmt, p->in, true, status)) {
        failed(status, failure);
        if (p->stmt) isc_dsql_free_statement(status, &p->stmt, DSQL_drop);
        p->stmt = 0;
        return nullptr;
    }
    const char item[] = {isc_info_sql_stmt_type};
    char info[16] = {};
    if (!isc_dsql_sql_info(status, &p->stmt, sizeof item, item, sizeof info, info) && info[0] == isc_info_sql_stmt_type) {
        const int type = int(isc_vax_integer(info + 3, short(isc_vax_integer(info + 1, 2))));
        p->type = type;
        p->cursor = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    }
    for (int i = 0; i < p->in->sqld; ++i) {
        const XSQLVAR& v = p->in->sqlvar[i];
        p->params.push_back({v.sqltype, v.sqllen, v.sqlscale, v.sqlsubtype});
    }
    const int n = p->out->sqld;
    p->outData.resize(n);
    p->outNull.resize(n);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = p->out->sqlvar[i];
        const short type = v.sqltype & ~1;
        p->outData[i].resize(v.sqllen + (type == SQL_VARYING ? 2 : 0) + 8);
        v.sqldata = p->outData[i].data();
        v.sqlind = &p->outNull[i];
    }
    return p;
}

tm calendar(const QDate& day, const QTime& time) {
    tm t{};
    t.tm_year = day.year() - 1900;
    t.tm_mon = day.month() - 1;
    t.tm_mday = day.day();
    t.tm_hour = time.hour();
    t.tm_min = time.minute();
    t.tm_sec = time.second();
    return t;
}

// The parameters as the values' own types; the engine converts them to the declared ones.
bool bindValues(Prepared& prepared, const QString& sql, const QVariantList& values, std::vector<QByteArray>& data,
                std::vector<short>& nulls, FbFailure* failure) {
    XSQLDA* in = prepared.in.get();
    if (in->sqld != values.size()) {
        if (failure) *failure = {QStringLiteral("参数个数不符：需要 %1 个，给了 %2 个").arg(in->sqld).arg(values.size()), QString()};
        return false;
    }
    if (!textsFit(prepared.params, prepared.writes(), sql, values, failure)) return false;
    data.assign(values.size(), QByteArray());
    nulls.assign(values.size(), 0);
    for (int i = 0; i < values.size(); ++i) {
        XSQLVAR& p = in->sqlvar[i];
        const QVariant& v = values[i];
        QByteArray& d = data[i];
        p.sqlscale = 0;
        p.sqlsubtype = 0;
        short type = SQL_TEXT;
        if (v.isNull()) {
            nulls[i] = -1;
            d = QByteArray(1, ' ');
        } else {
            switch (v.typeId()) {
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
            case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong: case QMetaType::Bool: {
                const ISC_INT64 n = v.toLongLong();
                d = QByteArray(reinterpret_cast<const char*>(&n), sizeof n);
                type = SQL_INT64;
                break;
            }
            case QMetaType::Double: case QMetaType::Float: {
                const double x = v.toDouble();
                d = QByteArray(reinterpret_cast<const char*>(&x), sizeof x);
                type = SQL_DOUBLE;
                break;
            }
            case QMetaType::QDate: {
                const tm t = calendar(v.toDate(), QTime(0, 0));
                ISC_DATE encoded;
                isc_encode_sql_date(&t, &encoded);
                d = QByteArray(reinterpret_cast<const char*>(&encoded), sizeof encoded);
                type = SQL_TYPE_DATE;
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime moment = v.toDateTime();
                const tm t = calendar(moment.date(), moment.time());
                ISC_TIMESTAMP encoded;
                isc_encode_timestamp(&t, &encoded);
                encoded.timestamp_time += ISC_TIME(moment.time().msec()) * 10;
                d = QByteArray(reinterpret_cast<const char*>(&encoded), sizeof encoded);
                type = SQL_TIMESTAMP;
                break;
            }
            default:
                d = v.toString().toUtf8();
                p.sqlsubtype = kCharsetUtf8;
                break;
            }
        }
        if (d.size() > kLongestText) return tooLong(sql, i, kLongestText, d.size(), failure);
        p.sqltype = short(type | 1);
        p.sqllen = static_cast<ISC_SHORT>(d.size());   // in range: checked above
        p.sqldata = d.data();
        p.sqlind = &nulls[i];
    }
    return true;
}

QVariant scaled(ISC_INT64 n, short scale) {
    if (scale >= 0) return QVariant(qlonglong(n));
    return QVariant(double(n) / std::pow(10.0, -scale));
}

bool value(const XSQLVAR& v, QVariant* out, FbFailure* failure) {
    if ((v.sqltype & 1) && *v.sqlind == -1) {
        *out = QVariant();
        return true;
    }
    const char* d = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_VARYING: {
        short length;
        std::memcpy(&length, d, sizeof length);
        *out = QString::fromUtf8(d + 2, length);
        return true;
    }
    case SQL_TEXT: *out = QString::fromUtf8(d, v.sqllen); return true;
    case SQL_SHORT: { ISC_SHORT n; std::memcpy(&n, d, sizeof n); *out = scaled(n, v.sqlscale); return true; }
    case SQL_LONG: { ISC_LONG n; std::memcpy(&n, d, sizeof n); *out = scaled(n, v.sqlscale); return true; }
    case SQL_INT64: { ISC_INT64 n; std::memcpy(&n, d, sizeof n); *out = scaled(n, v.sqlscale); return true; }
    case SQL_FLOAT: { float x; std::memcpy(&x, d, sizeof x); *out = double(x); return true; }
    case SQL_DOUBLE: { double x; std::memcpy(&x, d, sizeof x); *out = x; return true; }
    case SQL_BOOLEAN: *out = bool(*d); return true;
    case SQL_TYPE_DATE: {
        tm t{};
        isc_decode_sql_date(reinterpret_cast<const ISC_DATE*>(d), &t);
        *out = QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
        return true;
    }
    case SQL_TYPE_TIME: {
        tm t{};
        const ISC_TIME time = *reinterpret_cast<const ISC_TIME*>(d);
        isc_decode_sql_time(&time, &t);
        *out = QTime(t.tm_hour, t.tm_min, t.tm_sec, int(time % 10000 / 10));
        return true;
    }
    case SQL_TIMESTAMP: {
        tm t{};
        const auto* stamp = reinterpret_cast<const ISC_TIMESTAMP*>(d);
        isc_decode_timestamp(stamp, &t);
        *out = QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                         QTime(t.tm_hour, t.tm_min, t.tm_sec, int(stamp->timestamp_time % 10000 / 10)));
        return true;
    }
    default:
        if (failure) *failure = {QStringLiteral("不支持的列类型：%1").arg(v.sqltype & ~1), QString()};
        return false;
    }
}

// Runs a prepared select in the transaction and reads its rows; the cursor is closed after.
bool run(Prepared& p, isc_tr_handle* tr, const QString& sql, const QVariantList& values, QList<QVariantList>* rows,
         int maxRows, FbFailure* failure) {
    ISC_STATUS_ARRAY status;
    std::vector<QByteArray> data;
    std::vector<short> nulls;
    if (!bindValues(p, sql, values, data, nulls, failure)) return false;
    XSQLDA* in = p.in->sqld ? p.in.get() : nullptr;
    const auto readRow = [&] {
        QVariantList row;
        for (int i = 0; i < p.out->sqld; ++i) {
            QVariant v;
            if (!value(p.out->sqlvar[i], &v, failure)) return false;
            row << v;
        }
        *rows << row;
        return true;
    };
    if (!p.cursor) {
        if (isc_dsql_execute2(status, tr, &p.stmt, SQLDA_VERSION1, in, p.out->sqld ? p.out.get() : nullptr))
            return !failed(status, failure);
        return p.out->sqld == 0 || maxRows == 0 || readRow();
    }
    if (isc_dsql_execute(status, tr, &p.stmt, SQLDA_VERSION1, in)) return !failed(status, failure);
    bool ok = true;
    while (maxRows < 0 || rows->size() < maxRows) {
        const ISC_STATUS fetched = isc_dsql_fetch(status, &p.stmt, SQLDA_VERSION1, p.out.get());
        if (fetched == 100) break;
        if (fetched) {
            ok = !failed(status, failure);
            break;
        }
        if (!(ok = readRow())) break;
    }
    ISC_STATUS_ARRAY closing;
    isc_dsql_free_statement(closing, &p.stmt, DSQL_close);
    return ok;
}

// The transactions the driver starts, by thread and attachment: Qt's driver keeps its handle
// to itself, so its start goes through the program's own isc_start_transaction (exported
// from the executable, which the driver's plugin then calls) on its way to the client
// library.
thread_local QHash<isc_db_handle, isc_tr_handle> startedHere;
// The lock wait of the next transaction the driver starts on this thread, when it is to queue
// (0: the driver's own kind, a snapshot).
thread_local int queueNextStart = 0;

// Read committed without record versions, waiting: a read or change of a row that another
// transaction holds waits until that one ends and then goes on with the row as it was left,
// so transactions that take the same rows queue up instead of failing on each other; a wait
// longer than the lock timeout fails as a conflict.
std::vector<char> queueingTpb(int lockTimeoutSeconds) {
    std::vector<char> tpb{isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_no_rec_version, isc_tpb_wait,
                          isc_tpb_lock_timeout, char(sizeof(ISC_LONG))};
    const auto timeout = ISC_LONG(lockTimeoutSeconds);
    for (size_t i = 0; i < sizeof timeout; ++i) tpb.push_back(char((timeout >> (8 * i)) & 0xff));   // little-endian, as the engine reads it
    return tpb;
}

bool runOn(QSqlDatabase db, isc_tr_handle* tr, const QString& sql, const QVariantList& values, QList<QVariantList>* rows,
           FbFailure* failure, int maxRows) {
    const isc_db_handle handle = attachmentOf(db);
    const std::shared_ptr<Attachment> a = attachment(db, handle);
    std::shared_ptr<Prepared> p = keptStatement(*a, sql);
    if (!p || p->busy) {   // a busy one is being read by a caller: this run takes its own
        const bool busy = bool(p);
        p = prepare(handle, tr, sql, failure);
        if (!p) return false;
        if (!busy) keep(*a, sql, p);
    }
    return run(*p, tr, sql, values, rows, maxRows, failure);
}

bool notConnected(FbFailure* failure) {
    if (failure) *failure = {QStringLiteral("数据库未连接"), QString()};
    return false;
}
}  // namespace

extern "C" ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS* status, isc_tr_handle* tr, short count, ...) {
    // The client library's own form of a start: one entry per database.
    struct Entry {
        isc_db_handle* database;
        long tpbLength;
        const char* tpb;
    };
    std::vector<Entry> entries(size_t(qMax<short>(count, 0)));
    va_list args;
    va_start(args, count);
    for (Entry& e : entries) {
        e.database = va_arg(args, isc_db_handle*);
        e.tpbLength = va_arg(args, int);
        e.tpb = va_arg(args, const char*);
    }
    va_end(args);
    std::vector<char> queueing;
    if (queueNextStart > 0 && count == 1 && entries[0].tpbLength == 0) {
        queueing = queueingTpb(queueNextStart);
        entries[0].tpbLength = long(queueing.size());
        entries[0].tpb = queueing.data();
    }
    queueNextStart = 0;
    const ISC_STATUS result = isc_start_multiple(status, tr, count, entries.data());
    if (result == 0 && count == 1 && entries[0].database) startedHere.insert(*entries[0].database, *tr);
    return result;
}

unsigned FbAttachmentOf(QSqlDatabase db) { return attachmentOf(db); }

void FbCancelRunning(unsigned attachment) {
    if (!attachment) return;
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = attachment;
    fb_cancel_operation(status, &handle, fb_cancel_raise);
}

void FbDropPendingCancel(QSqlDatabase db) {
    isc_db_handle handle = attachmentOf(db);
    if (!handle) return;
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &handle, fb_cancel_disable);
    fb_cancel_operation(status, &handle, fb_cancel_enable);
}

void FbQueueNextDriverTransaction(int lockTimeoutSeconds) { queueNextStart = qMax(lockTimeoutSeconds, 0); }

unsigned FbTakeDriverTransaction(QSqlDatabase db) {
    const isc_db_handle handle = attachmentOf(db);
    return handle ? startedHere.take(handle) : 0;
}

bool FbRunRows(QSqlDatabase db, unsigned transaction, const QString& sql, const QVariantList& values,
               QList<QVariantList>* rows, FbFailure* failure, int maxRows) {
    rows->clear();
    if (!attachmentOf(db) || !transaction) return notConnected(failure);
    isc_tr_handle tr = transaction;
    return runOn(db, &tr, sql, values, rows, failure, maxRows);
}

namespace {
// Read committed and read-only: each select sees the stock as it stands, and nothing for other
// stations to wait on.
bool startReads(isc_db_handle handle, isc_tr_handle* tr, FbFailure* failure) {
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    ISC_STATUS_ARRAY status;
    *tr = 0;
    if (isc_start_transaction(status, tr, 1, &handle, short(sizeof tpb), tpb)) return !failed(status, failure);
    startedHere.remove(handle);
    return true;
}

bool onMainThread() { return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread(); }

void endReads(Attachment& a) {
    if (!a.reads) return;
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &a.reads);
    a.reads = 0;
}

// The shared transaction of the selects the main thread runs before it next waits for events
// (a document's lines asking their stock one after another): started by the first of them,
// committed when the event loop turns, so no transaction stays while the program waits.
isc_tr_handle* burstReads(const QSqlDatabase& db, isc_db_handle handle, FbFailure* failure) {
    const std::shared_ptr<Attachment> a = attachment(db, handle);
    if (a->reads) return &a->reads;
    if (!startReads(handle, &a->reads, failure)) return nullptr;
    const std::weak_ptr<Attachment> kept = a;
    QTimer::singleShot(0, QCoreApplication::instance(), [kept] {
        if (const std::shared_ptr<Attachment> still = kept.lock()) endReads(*still);
    });
    return &a->reads;
}
}  // namespace

bool FbSelectRows(QSqlDatabase db, const QString& sql, const QVariantList& values, QList<QVariantList>* rows,
                  FbFailure* failure, int maxRows) {
    rows->clear();
    isc_db_handle handle = attachmentOf(db);
    if (!handle) return notConnected(failure);
    if (onMainThread()) {
        isc_tr_handle* shared = burstReads(db, handle, failure);
        return shared && runOn(db, shared, sql, values, rows, failure, maxRows);
    }
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    if (!startReads(handle, &tr, failure)) return false;
    const bool ok = runOn(db, &tr, sql, values, rows, failure, maxRows);
    if (ok ? isc_commit_transaction(status, &tr) : isc_rollback_transaction(status, &tr)) return ok && !failed(status, failure);
    return ok;
}

void FbEndReads(QSqlDatabase db) {
    const isc_db_handle handle = attachmentOf(db);
    if (!handle) return;
    QMutexLocker lock(&cacheLock);
    const std::shared_ptr<Attachment> a = cache().value(db.connectionName());
    if (a && a->db == handle) endReads(*a);
}

int FbPreparedCount(QSqlDatabase db) {
    const isc_db_handle handle = attachmentOf(db);
    QMutexLocker lock(&cacheLock);
    const std::shared_ptr<Attachment> a = cache().value(db.connectionName());
    return a && a->db == handle ? int(a->statements.size()) : 0;
}

// ---- One-off statements through the kept ones, read and bound as Qt's driver does ----

namespace {
const QDate kBaseDate(1858, 11, 17);   // the engine's day 0

bool supportedType(short sqltype) {
    switch (sqltype & ~1) {
    case SQL_TEXT: case SQL_VARYING: case SQL_SHORT: case SQL_LONG: case SQL_INT64: case SQL_FLOAT: case SQL_DOUBLE:
    case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TIMESTAMP: case SQL_BOOLEAN:
        return true;
    default:
        return false;   // blobs, arrays, untyped nulls: the driver's own way
    }
}

// A statement the kept path serves: a change or a read, with columns and parameters of the
// types above.
bool served(const Prepared& p) {
    switch (p.type) {
    case isc_info_sql_stmt_select: case isc_info_sql_stmt_select_for_upd: case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update: case isc_info_sql_stmt_delete: case isc_info_sql_stmt_exec_procedure:
        break;
    default:
        return false;
    }
    for (int i = 0; i < p.out->sqld; ++i)
        if (!supportedType(p.out->sqlvar[i].sqltype)) return false;
    for (const ParamType& t : p.params)
        if (!supportedType(t.type)) return false;
    return true;
}

// The first word of a statement, comments and blanks before it skipped, in lower case.
QByteArray firstWord(const char* text, size_t length) {
    size_t i = 0;
    while (i < length) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (text[i] == '-' && i + 1 < length && text[i + 1] == '-') {
            while (i < length && text[i] != '\n') ++i;
        } else if (text[i] == '/' && i + 1 < length && text[i + 1] == '*') {
            const char* end = static_cast<const char*>(memmem(text + i + 2, length - i - 2, "*/", 2));
            i = end ? size_t(end - text) + 2 : length;
        } else {
            break;
        }
    }
    size_t j = i;
    while (j < length && std::isalpha(static_cast<unsigned char>(text[j]))) ++j;
    return QByteArray(text + i, qsizetype(j - i)).toLower();
}

bool readsOrChanges(const QString& sql) {
    const QByteArray head = sql.left(200).toUtf8();
    const QByteArray word = firstWord(head.constData(), size_t(head.size()));
    return word == "select" || word == "with" || word == "insert" || word == "update" || word == "delete" ||
           word == "merge" || word == "execute";
}

// DDL (and a block that may run some): the statements kept on this thread's attachments go
// first, since the engine refuses to drop or recreate what a prepared statement uses.
bool changesSchema(const char* text, size_t length) {
    const QByteArray word = firstWord(text, length);
    if (word == "create" || word == "alter" || word == "drop" || word == "recreate" || word == "comment" ||
        word == "grant" || word == "revoke" || word == "declare" || word == "set")
        return true;
    return word == "execute" && QByteArray::fromRawData(text, qsizetype(length)).toLower().contains("execute statement");
}

void dropKeptHere() {
    for (const std::weak_ptr<Attachment>& w : keptHere) {
        if (const std::shared_ptr<Attachment> a = w.lock()) {
            a->statements.clear();
            a->seen.clear();
        }
    }
}

QMetaType driverType(const XSQLVAR& v) {
    switch (v.sqltype & ~1) {
    case SQL_TEXT: case SQL_VARYING: return QMetaType::fromType<QString>();
    case SQL_SHORT: case SQL_LONG: return v.sqlscale < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    case SQL_INT64: return v.sqlscale < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>();
    case SQL_FLOAT: case SQL_DOUBLE: return QMetaType::fromType<double>();
    case SQL_TYPE_DATE: return QMetaType::fromType<QDate>();
    case SQL_TYPE_TIME: return QMetaType::fromType<QTime>();
    case SQL_TIMESTAMP: return QMetaType::fromType<QDateTime>();
    case SQL_BOOLEAN: return QMetaType::fromType<bool>();
    default: return QMetaType();
    }
}

template <typename T>
QVariant driverNumber(const char* d, short scale) {
    T n;
    std::memcpy(&n, d, sizeof n);
    if (scale < 0) return QVariant(double(n) * std::pow(10.0, scale));
    if constexpr (sizeof(T) == 8) return QVariant(qlonglong(n));
    else return QVariant(int(n));
}

QTime timeOf(ISC_TIME t) { return QTime(0, 0).addMSecs(int(t / 10)); }

// A column's value as the driver gives it: nulls typed, CHAR with its padding, scaled numbers
// as doubles.
QVariant driverValue(const XSQLVAR& v) {
    if ((v.sqltype & 1) && *v.sqlind == -1) return QVariant(driverType(v));
    const char* d = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_VARYING: {
        short length;
        std::memcpy(&length, d, sizeof length);
        return QString::fromUtf8(d + 2, length);
    }
    case SQL_TEXT: return QString::fromUtf8(d, v.sqllen);
    case SQL_SHORT: return driverNumber<qint16>(d, v.sqlscale);
    case SQL_LONG: return driverNumber<qint32>(d, v.sqlscale);
    case SQL_INT64: return driverNumber<qint64>(d, v.sqlscale);
    case SQL_FLOAT: { float x; std::memcpy(&x, d, sizeof x); return double(x); }
    case SQL_DOUBLE: { double x; std::memcpy(&x, d, sizeof x); return x; }
    case SQL_TYPE_DATE: { ISC_DATE n; std::memcpy(&n, d, sizeof n); return kBaseDate.addDays(n); }
    case SQL_TYPE_TIME: { ISC_TIME n; std::memcpy(&n, d, sizeof n); return timeOf(n); }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP n;
        std::memcpy(&n, d, sizeof n);
        return QDateTime(kBaseDate.addDays(n.timestamp_date), timeOf(n.timestamp_time));
    }
    case SQL_BOOLEAN: return bool(*d);
    default: return QVariant();
    }
}

template <typename T>
QByteArray bytesOf(T n) { return QByteArray(reinterpret_cast<const char*>(&n), sizeof n); }

template <typename T>
QByteArray scaledBytes(const QVariant& v, short scale) {
    if (scale < 0) return bytesOf(T(std::floor(0.5 + v.toDouble() * std::pow(10.0, -scale))));
    return bytesOf(v.value<T>());
}

// A null value for the driver: a null variant, or a null text, date or time inside one.
bool nullLikeDriver(const QVariant& v) {
    if (v.isNull()) return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime*>(v.constData())->isNull();
    default: return false;
    }
}

// The parameters in their described types, each value converted as the driver converts it
// (a text where a number is wanted counts as its number, or 0).
void bindLikeDriver(Prepared& p, const QVariantList& values, std::vector<QByteArray>& data, std::vector<short>& nulls) {
    data.assign(values.size(), QByteArray());
    nulls.assign(values.size(), 0);
    for (int i = 0; i < values.size(); ++i) {
        XSQLVAR& v = p.in->sqlvar[i];
        const ParamType& t = p.params[size_t(i)];
        v.sqltype = t.type;
        v.sqllen = t.length;
        v.sqlscale = t.scale;
        v.sqlsubtype = t.subtype;
        v.sqlind = &nulls[size_t(i)];
        const QVariant& value = values[i];
        QByteArray& d = data[size_t(i)];
        const bool null = nullLikeDriver(value);
        if (null && (t.type & 1)) nulls[size_t(i)] = -1;
        switch (t.type & ~1) {
        case SQL_INT64: d = scaledBytes<qint64>(value, t.scale); break;
        case SQL_LONG: d = t.length == 4 ? scaledBytes<qint32>(value, t.scale) : scaledBytes<qint64>(value, 0); break;
        case SQL_SHORT: d = scaledBytes<qint16>(value, t.scale); break;
        case SQL_FLOAT: d = bytesOf(value.toFloat()); break;
        case SQL_DOUBLE: d = bytesOf(value.toDouble()); break;
        case SQL_BOOLEAN: d = bytesOf(char(value.toBool())); break;
        case SQL_TYPE_DATE: d = bytesOf(ISC_DATE(kBaseDate.daysTo(value.toDate()))); break;
        case SQL_TYPE_TIME: d = bytesOf(ISC_TIME(QTime(0, 0).msecsTo(value.toTime()) * 10)); break;
        case SQL_TIMESTAMP: {
            const QDateTime moment = value.toDateTime();
            d = bytesOf(ISC_TIMESTAMP{ISC_DATE(kBaseDate.daysTo(moment.date())), ISC_TIME(QTime(0, 0).msecsTo(moment.time()) * 10)});
            break;
        }
        default: {   // SQL_TEXT padded with blanks to its length, SQL_VARYING with its length
            // A read's text past the room is cut there, as the driver cuts it, but never inside a
            // character; a change's text that does not fit was refused before (textsFit).
            QByteArray text = value.toString().toUtf8();
            if (text.size() > t.length) text.truncate(characterStart(text, t.length));
            if ((t.type & ~1) == SQL_VARYING) d = bytesOf(static_cast<ISC_SHORT>(text.size())) + text;
            else d = text.leftJustified(t.length, ' ');
            break;
        }
        }
        // The client library copies the parameter's whole declared size from the buffer (a
        // varying text's two length bytes and all its room), whatever the value's own length.
        const qsizetype declared = v.sqllen + ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0);
        if (d.size() < declared) d.append(declared - d.size(), '\0');
        v.sqldata = d.data();
    }
}

// The rows a change touched, as the driver counts them: a procedure or block, all it changed.
int rowsAffected(Prepared& p) {
    static const char item[] = {isc_info_sql_records};
    char info[64] = {};
    ISC_STATUS_ARRAY status;
    if (isc_dsql_sql_info(status, &p.stmt, sizeof item, item, sizeof info, info) || info[0] != isc_info_sql_records) return -1;
    int counts[4] = {0, 0, 0, 0};   // select, insert, update, delete
    for (const char* c = info + 3; c < info + sizeof info && *c != isc_info_end;) {
        const char kind = *c;
        const short length = short(isc_vax_integer(c + 1, 2));
        const int n = int(isc_vax_integer(c + 3, length));
        if (kind == isc_info_req_select_count) counts[0] = n;
        else if (kind == isc_info_req_insert_count) counts[1] = n;
        else if (kind == isc_info_req_update_count) counts[2] = n;
        else if (kind == isc_info_req_delete_count) counts[3] = n;
        c += 3 + length;
    }
    switch (p.type) {
    case isc_info_sql_stmt_select: case isc_info_sql_stmt_select_for_upd: return counts[0];
    case isc_info_sql_stmt_insert: return counts[1];
    case isc_info_sql_stmt_update: return counts[2];
    case isc_info_sql_stmt_delete: return counts[3];
    default: return counts[1] + counts[2] + counts[3];
    }
}

FbFailure failureOf(const ISC_STATUS* status, const char* driverWords) {
    FbFailure f;
    failed(status, &f);
    f.message += QLatin1Char(' ') + QLatin1String(driverWords);
    return f;
}

// A transaction of the statement's own, as the driver starts one for a statement outside any
// transaction (a snapshot that waits on locks); kept out of what the driver's starts report.
bool startOwn(isc_db_handle handle, isc_tr_handle* tr, FbFailure* failure) {
    ISC_STATUS_ARRAY status;
    *tr = 0;
    if (isc_start_transaction(status, tr, 1, &handle, 0, nullptr)) {
        *failure = failureOf(status, "Could not start transaction");
        return false;
    }
    startedHere.remove(handle);
    return true;
}

bool endOwn(isc_tr_handle* tr, bool commit, FbFailure* failure = nullptr) {
    if (!*tr) return true;
    ISC_STATUS_ARRAY status;
    if (commit && !isc_commit_transaction(status, tr)) return true;
    if (commit && failure) *failure = failureOf(status, "Unable to commit transaction");
    ISC_STATUS_ARRAY ignored;
    if (*tr) isc_rollback_transaction(ignored, tr);
    *tr = 0;
    return !commit;
}

// The rows of a statement run through a kept statement: a read's rows are fetched as the
// caller asks, its cursor closed (and its own transaction committed) at the last row or when
// the caller lets go; a change's count and an executed procedure's one row are taken at once.
class KeptResult : public QSqlResult {
public:
    KeptResult(const QSqlDriver* driver, const QString& sql, std::shared_ptr<Prepared> p, isc_tr_handle own)
        : QSqlResult(driver), p_(std::move(p)), own_(own) {
        setQuery(sql);
        setForwardOnly(true);
        setSelect(p_->cursor || p_->type == isc_info_sql_stmt_exec_procedure);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
        if (p_->cursor) p_->busy = open_ = true;
    }
    ~KeptResult() override { finish(true); }

    // The first row of a read, fetched when it ran (0), or its end (100), or its failure: told
    // at the first fetch, as if fetched then.
    void Prefetched(ISC_STATUS fetched, const ISC_STATUS* status) {
        prefetched_ = true;
        if (fetched == 0) {
            readRow();
            firstRow_ = row_;
        } else if (fetched != 100) {
            FbFailure f;
            failed(status, &f);
            firstError_ = QSqlError(QStringLiteral("Could not fetch next item"), f.message, QSqlError::StatementError, f.code);
        }
        firstEnd_ = fetched == 100;
    }

    // A change or an executed procedure: its row (if any) and its count, its transaction ended.
    bool TakeOutcome(FbFailure* failure) {
        if (p_->out->sqld) readRow();
        affected_ = rowsAffected(*p_);
        hasRow_ = p_->out->sqld > 0;
        return endOwn(&own_, true, failure);
    }

protected:
    QVariant data(int i) override { return row_.value(i); }
    bool isNull(int i) override { return i < 0 || i >= row_.size() || row_.at(i).isNull(); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override { return i == at() + 1 && fetchNext(); }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetchLast() override {
        if (!fetchNext()) return false;
        QVariantList last = row_;
        int index = at();
        while (fetchNext()) {
            last = row_;
            index = at();
        }
        if (lastError().isValid()) return false;
        row_ = last;
        setAt(index);
        return true;
    }
    bool fetchNext() override {
        if (!p_->cursor) {
            if (!hasRow_) return false;
            hasRow_ = false;
            setAt(at() + 1);
            return true;
        }
        if (!open_) return false;
        if (prefetched_) {
            prefetched_ = false;
            if (firstError_.isValid()) {
                setLastError(firstError_);
                finish(false);
                return false;
            }
            if (firstEnd_) {
                finish(true);
                setAt(QSql::AfterLastRow);
                return false;
            }
            row_ = firstRow_;
            setAt(at() + 1);
            return true;
        }
        ISC_STATUS_ARRAY status;
        const ISC_STATUS fetched = isc_dsql_fetch(status, &p_->stmt, SQLDA_VERSION1, p_->out.get());
        if (fetched == 100) {
            finish(true);
            setAt(QSql::AfterLastRow);
            return false;
        }
        if (fetched) {
            FbFailure f;
            failed(status, &f);
            setLastError(QSqlError(QStringLiteral("Could not fetch next item"), f.message, QSqlError::StatementError, f.code));
            finish(false);
            return false;
        }
        readRow();
        setAt(at() + 1);
        return true;
    }
    int size() override { return -1; }
    int numRowsAffected() override { return affected_; }
    QSqlRecord record() const override {
        QSqlRecord r;
        for (int i = 0; i < p_->out->sqld; ++i) {
            const XSQLVAR& v = p_->out->sqlvar[i];
            QSqlField f(QString::fromLatin1(v.aliasname, v.aliasname_length).simplified(), driverType(v),
                        QString::fromLatin1(v.relname, v.relname_length));
            f.setLength(v.sqllen);
            f.setPrecision(qAbs(v.sqlscale));
            f.setRequiredStatus((v.sqltype & 1) ? QSqlField::Optional : QSqlField::Required);
            f.setSqlType(v.sqltype);
            r.append(f);
        }
        return r;
    }
    void detachFromResultSet() override { finish(true); }

private:
    void readRow() {
        row_.clear();
        row_.reserve(p_->out->sqld);
        for (int i = 0; i < p_->out->sqld; ++i) row_ << driverValue(p_->out->sqlvar[i]);
    }
    void finish(bool commit) {
        if (open_) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &p_->stmt, DSQL_close);
            p_->busy = open_ = false;
        }
        endOwn(&own_, commit);
    }

    std::shared_ptr<Prepared> p_;
    isc_tr_handle own_;
    bool open_ = false;
    bool hasRow_ = false;
    bool prefetched_ = false, firstEnd_ = false;
    QVariantList firstRow_;
    QSqlError firstError_;
    int affected_ = -1;
    QVariantList row_;
};
}  // namespace

extern "C" ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* stmt,
                                                  unsigned short length, const ISC_SCHAR* text, unsigned short dialect,
                                                  XSQLDA* da) {
    using Prepare = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const ISC_SCHAR*,
                                   unsigned short, XSQLDA*);
    static const auto library = reinterpret_cast<Prepare>(dlsym(RTLD_NEXT, "isc_dsql_prepare"));
    if (!library) qFatal("isc_dsql_prepare not found in the client library");
    if (text && changesSchema(text, length ? length : std::strlen(text))) dropKeptHere();
    return library(status, tr, stmt, length, text, dialect, da);
}

FbKept FbKeptExec(QSqlDatabase db, unsigned transaction, const QString& sql, const QVariantList& values, QSqlQuery* query,
                  FbFailure* failure) {
    const isc_db_handle handle = attachmentOf(db);
    if (!handle || !readsOrChanges(sql)) return FbKept::Declined;
    const std::shared_ptr<Attachment> a = attachment(db, handle);
    if (const auto seen = a->seen.constFind(sql); seen != a->seen.constEnd() && seen->declined)
        return textsFit(seen->params, seen->writes, sql, values, failure) ? FbKept::Declined : FbKept::Failed;
    std::shared_ptr<Prepared> p = keptStatement(*a, sql);
    const bool busy = p && p->busy;

    // A plain read outside a transaction reads in a read-only read-committed one, which the
    // engine starts and ends without writing anything; one that turns out to write (through a
    // procedure) runs again, and from then on, in a transaction as the driver would start.
    const bool writes = a->writers.contains(sql);
    const auto readOnly = [&](const Prepared& statement) {
        return !transaction && !writes && statement.type == isc_info_sql_stmt_select;
    };
    isc_tr_handle own = 0;
    bool ownReads = !transaction && !writes && (!p || readOnly(*p));
    if (!transaction && !(ownReads ? startReads(handle, &own, failure) : startOwn(handle, &own, failure))) return FbKept::Failed;
    isc_tr_handle tr = transaction ? transaction : own;

    if (!p || busy) {
        p = prepare(handle, &tr, sql, failure);
        if (!p) {
            failure->message += QStringLiteral(" Could not prepare statement");
            endOwn(&own, false);
            return FbKept::Failed;
        }
        if (!served(*p) || p->params.size() != size_t(values.size())) {
            if (a->seen.size() >= kSeenTexts) a->seen.clear();
            a->seen.insert(sql, {true, p->writes(), p->params});
            endOwn(&own, false);
            return textsFit(p->params, p->writes(), sql, values, failure) ? FbKept::Declined : FbKept::Failed;
        }
        if (!busy) {
            if (a->seen.contains(sql)) {
                a->seen.remove(sql);
                keep(*a, sql, p);
            } else {
                if (a->seen.size() >= kSeenTexts) a->seen.clear();
                a->seen.insert(sql, Seen{});
            }
        }
    }
    if (p->params.size() != size_t(values.size())) {
        endOwn(&own, false);
        return FbKept::Declined;
    }
    if (!textsFit(p->params, p->writes(), sql, values, failure)) {
        endOwn(&own, false);
        return FbKept::Failed;
    }
    if (ownReads && !readOnly(*p)) {
        endOwn(&own, true);
        if (!startOwn(handle, &own, failure)) return FbKept::Failed;
        tr = own;
        ownReads = false;
    }
    const auto runAgainWriting = [&] {
        endOwn(&own, false);
        if (a->writers.size() >= kSeenTexts) a->writers.clear();
        a->writers.insert(sql);
        return FbKeptExec(db, transaction, sql, values, query, failure);
    };

    std::vector<QByteArray> data;
    std::vector<short> nulls;
    bindLikeDriver(*p, values, data, nulls);
    XSQLDA* in = p->in->sqld ? p->in.get() : nullptr;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS ran = p->cursor ? isc_dsql_execute(status, &tr, &p->stmt, SQLDA_VERSION1, in)
                                     : isc_dsql_execute2(status, &tr, &p->stmt, SQLDA_VERSION1, in,
                                                         p->out->sqld ? p->out.get() : nullptr);
    if (ran && ownReads && status[1] == isc_read_only_trans) return runAgainWriting();
    if (ran) {
        *failure = failureOf(status, "Unable to execute query");
        a->statements.remove(sql);   // prepared again at its next run
        endOwn(&own, false);
        return FbKept::Failed;
    }
    if (ownReads) {
        // The first row is fetched now: a write refused there is known before any row is read.
        ISC_STATUS_ARRAY first;
        const ISC_STATUS fetched = isc_dsql_fetch(first, &p->stmt, SQLDA_VERSION1, p->out.get());
        if (fetched && fetched != 100 && first[1] == isc_read_only_trans) {
            ISC_STATUS_ARRAY ignored;
            isc_dsql_free_statement(ignored, &p->stmt, DSQL_close);
            return runAgainWriting();
        }
        auto* result = new KeptResult(db.driver(), sql, p, own);
        result->Prefetched(fetched, first);
        *query = QSqlQuery(result);
        return FbKept::Ran;
    }
    auto* result = new KeptResult(db.driver(), sql, p, own);
    *query = QSqlQuery(result);
    if (!p->cursor && !result->TakeOutcome(failure)) return FbKept::Failed;
    return FbKept::Ran;
}

void FbCloseKept(QSqlDatabase db) {
    FbEndReads(db);
    QMutexLocker lock(&cacheLock);
    cache().remove(db.connectionName());
}
