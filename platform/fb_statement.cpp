#include "platform/fb_statement.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QThread>
#include <QTimer>
#include <QStringList>
#include <QTime>
#include <cmath>
#include <cstdlib>
#include <cstdarg>
#include <cstring>
#include <ctime>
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

// One prepared statement with its described parameters and its output buffers.
struct Prepared {
    isc_stmt_handle stmt = 0;
    bool cursor = true;   // a select or a selectable procedure: its rows are fetched
    Da in, out;
    std::vector<QByteArray> outData;
    std::vector<short> outNull;
};

// The statements of one attachment, by their text, and the read-only transaction that the
// selects of one burst on the main thread share.
struct Attachment {
    isc_db_handle db = 0;
    QHash<QString, std::shared_ptr<Prepared>> statements;
    isc_tr_handle reads = 0;
};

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
        return nullptr;
    }
    const char item[] = {isc_info_sql_stmt_type};
    char info[16] = {};
    if (!isc_dsql_sql_info(status, &p->stmt, sizeof item, item, sizeof info, info) && info[0] == isc_info_sql_stmt_type) {
        const int type = int(isc_vax_integer(info + 3, short(isc_vax_integer(info + 1, 2))));
        p->cursor = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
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
bool bindValues(XSQLDA* in, const QVariantList& values, std::vector<QByteArray>& data, std::vector<short>& nulls,
          FbFailure* failure) {
    if (in->sqld != values.size()) {
        if (failure) *failure = {QStringLiteral("参数个数不符：需要 %1 个，给了 %2 个").arg(in->sqld).arg(values.size()), QString()};
        return false;
    }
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
        p.sqltype = short(type | 1);
        p.sqllen = short(d.size());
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
bool run(Prepared& p, isc_tr_handle* tr, const QVariantList& values, QList<QVariantList>* rows, int maxRows,
         FbFailure* failure) {
    ISC_STATUS_ARRAY status;
    std::vector<QByteArray> data;
    std::vector<short> nulls;
    if (!bindValues(p.in.get(), values, data, nulls, failure)) return false;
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

bool runOn(QSqlDatabase db, isc_tr_handle* tr, const QString& sql, const QVariantList& values, QList<QVariantList>* rows,
           FbFailure* failure, int maxRows) {
    const isc_db_handle handle = attachmentOf(db);
    const std::shared_ptr<Attachment> a = attachment(db, handle);
    std::shared_ptr<Prepared> p = a->statements.value(sql);
    if (!p) {
        p = prepare(handle, tr, sql, failure);
        if (!p) return false;
        a->statements.insert(sql, p);
    }
    return run(*p, tr, values, rows, maxRows, failure);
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
