/*
 * Makes damaged Firebird databases by changing bytes of their data pages in memory and writing the
 * whole file back. The copy maker reports its failures to the running test, while the other two
 * functions answer false. Damaging the program's own database goes through the file function, with
 * the shared connection closed meanwhile.
 */
#include "tests/support/damaged_files.h"

#include "core/connection.h"
#include "core/sql_exec.h"
#include "tests/support/test_database.h"

#include "core/sql_transaction.h"
#include "platform/db_connection.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

QString DamagedDatabaseCopy(const QString& home, const QString& dbName) {
    const QString file = home + QStringLiteral("Data/") + dbName + QStringLiteral(".fdb");
    QFile source(TestDatabase::TemplateFile());
    QFile f(file);
    if (!source.open(QIODevice::ReadOnly) || !f.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot copy the database to " << file.toStdString();
        return file;
    }
    QByteArray bytes = source.readAll();
    const int pageSize = 16384;
    // Goes from the last page down to page 1 and stops at the first that fits, so one record is
    // damaged. If none fits, the new file stays empty.
    for (qsizetype page = bytes.size() / pageSize - 1; page > 0; --page) {
        uchar* p = reinterpret_cast<uchar*>(bytes.data()) + page * pageSize;
        const quint16 relation = qFromLittleEndian<quint16>(p + 20), records = qFromLittleEndian<quint16>(p + 22);
        // A data page of a user table whose second record is there.
        if (p[0] != 5 || relation < 128 || records < 2 || qFromLittleEndian<quint16>(p + 30) == 0) continue;
        // Offset 16374 in a page of 16384 bytes leaves ten bytes before its end.
        qToLittleEndian<quint16>(pageSize - 10, p + 28);   // the second record's offset
        f.write(bytes);
        return file;
    }
    ADD_FAILURE() << "no data page of a user table";
    return file;
}

bool DamageTablePages(const QString& file, int relationId) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = f.readAll();
    const int pageSize = qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData()) + 16);
    if (pageSize <= 0) return false;
    bool found = false;
    for (qsizetype page = 1; page < bytes.size() / pageSize; ++page) {
        uchar* p = reinterpret_cast<uchar*>(bytes.data()) + page * pageSize;
        if (p[0] != 5 || qFromLittleEndian<quint16>(p + 20) != relationId) continue;
        p[0] = 7;   // an index page where a data page should be
        found = true;
    }
    // Reading left the position at the end; without this the pages would be appended.
    f.seek(0);
    return found && f.write(bytes) == bytes.size();
}

bool DamageTableOfProgramDatabase(const QString& table) {
    // Looked up while the connection is still open; an unknown table gives 0 and nothing is
    // marked.
    const int relation = SqlValue(QStringLiteral("select RDB$RELATION_ID from RDB$RELATIONS where RDB$RELATION_NAME=?"),
                                         {table.toUpper()}).toInt();
    const QString file = MainDatabase().databaseName();
    SharedDb.Connection->Close();
    const bool damaged = relation > 0 && DamageTablePages(file, relation);
    QString error;
    // Opening comes before the test of damaged, so the program gets its connection back either
    // way.
    return SharedDb.Connection->OpenFirebird(QString(), file, QString(), QString(), &error) && damaged;
}
