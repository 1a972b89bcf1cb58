#pragma once
// A client workstation of a fresh shop database served by a test Firebird server: the server
// started, the database created, the data module started and connected through it.
#include "core/connection.h"
#include "core/data_module.h"
#include "tests/support/firebird_server.h"
#include "tests/support/recording_dialog_host.h"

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
        dm = std::make_unique<TDM_F>();
        dm->ACDMCreate();
        return SharedDb.Connection->Connected() ? QString() : dialogs.texts().join('|');
    }

    FirebirdServer server;
    QString home;   // ends in '/'
    RecordingDialogHost dialogs;
    std::unique_ptr<TDM_F> dm;
};
