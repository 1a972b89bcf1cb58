#include "tests/support/damaged_files.h"

#include "tests/support/test_database.h"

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
    for (qsizetype page = bytes.size() / pageSize - 1; page > 0; --page) {
        uchar* p = reinterpret_cast<uchar*>(bytes.data()) + page * pageSize;
        const quint16 relation = qFromLittleEndian<quint16>(p + 20), records = qFromLittleEndian<quint16>(p + 22);
        // A data page of a user table whose second record is there.
        if (p[0] != 5 || relation < 128 || records < 2 || qFromLittleEndian<quint16>(p + 30) == 0) continue;
        qToLittleEndian<quint16>(pageSize - 10, p + 28);   // the second record's offset
        f.write(bytes);
        return file;
    }
    ADD_FAILURE() << "no data page of a user table";
    return file;
}
