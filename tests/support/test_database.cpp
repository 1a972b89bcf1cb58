#include "tests/support/test_database.h"

#include "core/app_setup.h"
#include "core/connection.h"
#include "core/fresh_database.h"
#include "core/schema_data_fixes.h"
#include "core/sql_exec.h"
#include "platform/db_connection.h"
#include "tests/support/global_state.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <stdexcept>

namespace {
// Building the schema is the slow part of a fresh database: build it once per schema
// and copy the file for each test.  The built files stay beside the test program, as the
// build's own: no run leaves anything in the system's temporary folder.
QString templateDatabase() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(kFreshDatabaseRevision));
    for (const QStringList& stage : FreshDatabaseStages()) hash.addData(stage.join('\n').toUtf8());
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/orvo-test-templates");
    QDir().mkpath(dir);
    const QString path = dir + '/' + QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".fdb");
    if (QFile::exists(path)) return path;
    // Tests run in parallel processes: one builds the template, the others wait for it.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    lock.lock();
    if (QFile::exists(path)) return path;
    const QString building = path + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid());
    QString error;
    if (!CreateFreshDatabase(building, &error)) throw std::runtime_error(error.toStdString());
    QFile::rename(building, path);   // another test process may have won the race: fine
    QFile::remove(building);
    return path;
}
}  // namespace

QString TestDatabase::TemplateFile() { return templateDatabase(); }

void TestDatabase::WriteInstallerFiles(const QString& home, const QString& exeName, const QString& dbName) {
    QDir().mkpath(home + QStringLiteral("/Data"));
    QFile apara(home + QStringLiteral("/APara.ini"));
    apara.open(QIODevice::WriteOnly);
    apara.write("[Hold]\nHd5=FB\n");
    QFile exe(home + '/' + exeName + QStringLiteral(".ini"));
    exe.open(QIODevice::WriteOnly);
    exe.write("[Connect]\nDS=127.0.0.1\nDN=" + dbName.toUtf8() + "\n");
}

TestDatabase::TestDatabase(const QString& exeName) : TestDatabase(exeName, templateDatabase()) {}

TestDatabase::TestDatabase(const QString& exeName, const QString& databaseFile) {
    const QString home = dir_.path() + '/';
    WriteInstallerFiles(home, exeName, exeName);
    QFile::copy(databaseFile, home + QStringLiteral("Data/") + exeName + QStringLiteral(".fdb"));
    QFile(home + QStringLiteral("Data/") + exeName + QStringLiteral(".fdb"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    start(home, exeName);
    // What the first login's upgrade adds for the clinic's series alone.
    if (exeName == QLatin1String("orvomedi") && databaseFile.contains(QLatin1String("/orvo-test-templates/")))
        for (const SchemaDataFix& fix : ClinicServiceItemFixes(true, QDate::currentDate().toString(Qt::ISODate))) ExecBound(fix.sql);
}

TestDatabase::TestDatabase(const ExistingHome& home) { start(home.folder, home.exeName); }

void TestDatabase::start(const QString& home, const QString& exeName) {
    home_ = home;
    ResetGlobalState();
    AppSetup.AppPath = home;
    AppSetup.ExeName = exeName;
    dm_ = std::make_unique<TDM_F>();
    dm_->ACDMCreate();
    if (!SharedDb.Connection || !SharedDb.Connection->Connected())
        throw std::runtime_error("test database did not open: " + dialogs.texts().join('|').toStdString());
}

TestDatabase::~TestDatabase() {
    dm_.reset();
    ResetGlobalState();
}

QString TestDatabase::home() const { return home_; }
QSqlDatabase TestDatabase::db() const { return SharedDb.Connection->Database(); }
