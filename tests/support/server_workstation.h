#pragma once
// A client workstation of a fresh shop database served by a test Firebird server: the server
// started, the database created, the data module started and connected through it.
#include "core/connection.h"
#include "core/data_module.h"
#include "platform/db_connection.h"
#include "tests/support/firebird_server.h"
#include "tests/support/recording_dialog_host.h"
#include "tests/support/server_link.h"

#include <QTemporaryDir>
#include <memory>

class ServerWorkstation {
    QTemporaryDir home_;   // outlives the data module that writes its settings there

public:
    // Empty when the workstation is connected; otherwise why not.
    QString Start(const QString& password) {
        QString why = server.Start(password);
        if (why.isEmpty()) why = server.CreateDatabase(password);
        if (!why.isEmpty()) return why;
        home = home_.path() + '/';
        server.PrepareClientWorkstation(home, password);
        return startDataModule();
    }
    // The same on a copy of the fresh database the tests start from, with `script` run on it,
    // connected through a link that the test may break instead of straight to the server.
    QString StartLinked(const QString& password, const QString& script = {}) {
        QString why = server.StartOnFreshDatabase(password);
        if (why.isEmpty() && !script.isEmpty()) why = server.RunScript(password, script);
        if (!why.isEmpty()) return why;
        link = std::make_unique<ServerLink>(server.Port());
        home = home_.path() + '/';
        server.PrepareClientWorkstation(home, password, link->Address());
        return startDataModule();
    }

    FirebirdServer server;
    std::unique_ptr<ServerLink> link;
    QString home;   // ends in '/'
    RecordingDialogHost dialogs;
    std::unique_ptr<TDM_F> dm;

private:
    QString startDataModule() {
        dm = std::make_unique<TDM_F>();
        dm->ACDMCreate();
        return SharedDb.Connection->Connected() ? QString() : dialogs.texts().join('|');
    }
};
