#include "core/fresh_database.h"

#include "core/line_keys.h"
#include "core/routine_parts.h"
#include "core/schema_catalogue.h"
#include "core/schema_series.h"
#include "core/sql_transaction.h"
#include "core/table_def.h"
#include "core/view_text.h"
#include "platform/db_connection.h"
#include "platform/fb_script.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace {
// Triggers first (they keep derived tables from the first row on), then views, then
// procedures: a procedure may read a view.
int stageOf(const QString& path) {
    if (path.contains(QLatin1String(".trigger."))) return 0;
    return path.contains(QLatin1String(".view.")) ? 1 : 2;
}
QString baseName(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

// Views and procedures of one product series are made by the upgrade for that series only.
bool seriesOnly(const QString& statement) {
    static const QRegularExpression head(
        QStringLiteral("^(?:\\s*--[^\n]*\n)*\\s*(?:CREATE|RECREATE)(?:\\s+OR\\s+ALTER)?\\s+(?:VIEW|PROCEDURE|FUNCTION)\\s+([^\\s(]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(statement);
    return m.hasMatch() && RoutineGroup(m.captured(1)) != SchemaGroup::Every;
}
}  // namespace

QStringList SchemaFiles(bool firebird) {
    const QString suffix = firebird ? QStringLiteral(".fb.sql") : QStringLiteral(".ms.sql");
    QStringList files;
    QDirIterator it(QStringLiteral(":/"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // name.view.sql: one text that both dialects read.
        const bool both = path.endsWith(QLatin1String(".view.sql"));
        if (path.contains(QLatin1String("/schema/")) && (both || path.endsWith(suffix))) files << path;
    }
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int sa = stageOf(a), sb = stageOf(b);
        if (sa != sb) return sa < sb;
        return baseName(a).compare(baseName(b), Qt::CaseInsensitive) < 0;
    });
    return files;
}

QStringList SharedTextFiles() {
    QStringList files;
    QDirIterator it(QStringLiteral(":/"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/schema/")) && IsSharedTextFile(path)) files << path;
    }
    return files;
}

bool IsSharedTextFile(const QString& path) {
    return path.endsWith(QLatin1String(kColumnListSuffix)) || path.endsWith(QLatin1String(kRoutinePartSuffix));
}

QString SchemaText(const QString& resourcePath) {
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

namespace {
// Runs the statements of one stage in one transaction.  A routine that calls one made later
// in the stage fails and is made again once the others stand; a round that makes nothing
// reports its first failure.
bool runStage(QSqlDatabase db, const QStringList& statements, QString* error) {
    try {
        SqlTransaction tx(db);
        QStringList pending = statements;
        while (!pending.isEmpty()) {
            QStringList failed;
            std::optional<SqlError> first;
            for (const QString& sql : pending) {
                try {
                    tx.Exec(sql);
                } catch (const SqlError& e) {
                    failed << sql;
                    if (!first) first = e;
                }
            }
            if (first && failed.size() == pending.size()) throw *first;
            pending = failed;
        }
        tx.Commit();
        return true;
    } catch (const SqlError& e) {
        // The engine's own words: the caller tells a full disk from a fault of the schema by them.
        if (error) *error = e.EngineText() + QStringLiteral("\n") + e.sql;
        return false;
    }
}
}  // namespace

QList<QStringList> FreshDatabaseStages() {
    QStringList tables, rows;
    for (const TableDef* t : TableDefs()) {
        tables << CreateTableSql(*t, true);
        for (const schema::IndexDef& ix : t->indexes) tables << CreateIndexSql(*t, ix, true);
        tables << CreateExceptionSql(*t);
        rows << TableRowsSql(*t, true);
    }
    QStringList stages[3];   // triggers, views, procedures
    for (const LineKey& key : LineKeys()) stages[0] << LineNumberTriggerSql(key);
    for (const QString& file : SchemaFiles(true))
        if (stageOf(file) != 1)
            for (const QString& statement : SplitFbScript(WithRoutineParts(SchemaText(file), ProgramRoutineParts())))
                if (!seriesOnly(statement)) stages[stageOf(file)] << statement;
    // The views in the catalogue's order: each after the views it selects from.
    for (const SchemaRoutine& v : ProgramSchema(true).views)
        if (!seriesOnly(v.text)) stages[1] << v.text;
    // The triggers stand before the fixed rows: the rows they write follow those rows too.
    return {tables, stages[0], rows, stages[1], stages[2]};
}

bool BuildFreshDatabase(QSqlDatabase db, QString* error) {
    // Firebird makes a new table usable for rows only once its definition is committed:
    // definitions, rows, views and procedures each go in one transaction.
    for (const QStringList& stage : FreshDatabaseStages())
        if (!runStage(db, stage, error)) return false;
    return true;
}

bool CreateFreshDatabase(const QString& file, QString* error) {
    // Built under another name and renamed when complete: a first start that stops half way
    // leaves no database that looks finished.  Nothing uses the file before the rename, so
    // its pages need not reach the disk one by one until then.
    const QString building = file + QStringLiteral(".building");
    QFile::remove(building);
    // Refused at once rather than half built: the engine meets a full disk only page by page.
    if (const qint64 room = FreeDiskBytes(file); room >= 0 && room < kFreshDatabaseBytes) {
        if (error)
            *error = QStringLiteral("No space left on device: %1 bytes free, a new database takes %2").arg(room).arg(kFreshDatabaseBytes);
        return false;
    }
    bool ok = CreateFirebirdDatabase(building, error) && SetFirebirdForcedWrites(building, false, error);
    if (ok) {
        TConnection c(QStringLiteral("fresh_database"));
        ok = c.OpenFirebird(QString(), building, QString(), QString(), error) && BuildFreshDatabase(c.Database(), error);
    }
    ok = ok && SetFirebirdForcedWrites(building, true, error);
    if (ok && !QFile::rename(building, file)) {
        ok = false;
        if (error) *error = QStringLiteral("无法建立数据库文件") + file;
    }
    if (!ok) QFile::remove(building);
    return ok;
}

QString NoRoomForFreshDatabaseText(const QString& file) {
    const qint64 mb = 1024 * 1024;
    const QString needed = QString::number((kFreshDatabaseBytes + mb - 1) / mb);
    const QString left = QString::number(double(std::max<qint64>(FreeDiskBytes(file), 0)) / mb, 'f', 1);
    return QStringLiteral("无法建立新的数据库文件 %1：磁盘空间不足。\r\n新数据库约需 %2 MB 磁盘空间，该磁盘现在只有 %3 MB 可用。"
                          "没有任何数据丢失，也没有留下未建成的文件。\r\n请清理该磁盘（或将本软件的主目录移到空间足够的磁盘）后再启动本软件。")
        .arg(QDir::toNativeSeparators(file), needed, left);
}
