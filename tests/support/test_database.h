#pragma once
#include "core/data_module.h"
#include "tests/support/global_state.h"
#include "tests/support/recording_dialog_host.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

// A fresh home folder with APara.ini and <exe>.ini as the installer writes them, and the
// data module started on a new embedded Firebird database built from the schema.
// The program-wide state is reset when it starts and again when it ends.
class TestDatabase {
public:
    explicit TestDatabase(const QString& exeName = QStringLiteral("orvomedi"));
    // The same on a copy of `databaseFile` (a generated shop) instead of the fresh database.
    TestDatabase(const QString& exeName, const QString& databaseFile);
    // The data module started on a home folder that is there already, as the program starts
    // again on its folder (the folder is the caller's to remove).
    struct ExistingHome {
        QString folder;   // ending in '/'
        QString exeName = QStringLiteral("orvomedi");
    };
    explicit TestDatabase(const ExistingHome& home);
    ~TestDatabase();

    QString home() const;
    QSqlDatabase db() const;
    RecordingDialogHost dialogs;

    // The fresh database file every test starts from (built once per schema).
    static QString TemplateFile();

    // Prepares the home folder only.
    static void WriteInstallerFiles(const QString& home, const QString& exeName, const QString& dbName);

private:
    void start(const QString& home, const QString& exeName);

    QTemporaryDir dir_;
    QString home_;
    std::unique_ptr<TDM_F> dm_;
};
