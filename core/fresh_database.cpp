#include "core/fresh_database.h"

#include "core/schema_series.h"
#include "platform/fb_script.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {
int stageOf(const QString& path) {
    if (path.contains(QLatin1String(".view."))) return 2;
    if (path.contains(QLatin1String(".proc."))) return 3;
    return 1;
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
        if (path.contains(QLatin1String("/schema/")) && path.endsWith(suffix)) files << path;
    }
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int sa = stageOf(a), sb = stageOf(b);
        if (sa != sb) return sa < sb;
        return baseName(a).compare(baseName(b), Qt::CaseInsensitive) < 0;
    });
    return files;
}

QString SchemaText(const QString& resourcePath) {
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

bool BuildFreshDatabase(QSqlDatabase db, QString* error) {
    for (const QString& file : SchemaFiles(true)) {
        for (const QString& statement : SplitFbScript(SchemaText(file))) {
            if (seriesOnly(statement)) continue;
            // DDL commits statement by statement: a table must exist before its rows go in.
            QSqlQuery q(db);
            if (!q.exec(statement)) {
                if (error) *error = file + QStringLiteral(": ") + q.lastError().text() + QStringLiteral("\n") + statement;
                return false;
            }
        }
    }
    return true;
}
