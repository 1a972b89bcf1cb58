/*
 * Points the process-wide AppSetup and SharedDb at a SQL Server setup and puts the test's callback
 * in place of the ODBC opener. Each opening records the password it was given, then returns the
 * callback's answer. Because that state is shared, stations must not overlap.
 */
#pragma once
#include "config/connection_dialogs.h"
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/mvars.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "tests/common/utility_fixture.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// A SQL Server workstation: the logins are answered by the test, since none runs here.
struct SqlServerStation {
    explicit SqlServerStation(std::function<bool(const QString& password, QString* error)> login) {
        AppSetup = TrSetup();
        AppSetup.AppPath = dir.path() + '/';
        AppSetup.ExeName = "orvomedi";
        AppSetup.SeriesLetter = "S";
        AppSetup.ServerName = "(local)";
        AppSetup.DBUser = "sa";
        SharedDb.Connection = &connection;
        ResetApplicationTerminated();
        TConnection::SetOdbcOpener([this, login](const QString& text, QString* error) {
            // For example, "UID=sa;PWD={abc};" yields "abc"; text without "PWD={" yields an empty
            // password.
            const QString password = text.section("PWD={", 1).section("};", 0, 0);
            attempts << password;
            return login(password, error);
        });
    }
    ~SqlServerStation() {
        // The opener holds this and SharedDb points at a member, so both are cleared before the
        // members are destroyed.
        TConnection::SetOdbcOpener(nullptr);
        TInputPwd_F::SaPasswordCheck = nullptr;
        SharedDb.Connection = nullptr;
    }
    QString kesLine() const {
        QFile f(AppSetup.AppPath + "kes.dll");
        // "(missing)" keeps a file that cannot be opened apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : "(missing)";
    }
    QTemporaryDir dir;
    UtilityObject u;
    TConnection connection{"sqlserver_station"};
    QStringList attempts;
};

// Serves as the callback's refusing answer; error is written unconditionally and must not be null.
inline bool refuseLogin(QString* error) {
    *error = "[FreeTDS][SQL Server]Login failed for user 'sa'.";
    return false;
}
