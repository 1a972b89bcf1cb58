// The first start on a new installation: the database is built from the table definitions and
// the view and procedure texts before the login window shows.
#include "core/app_setup.h"
#include "core/fresh_database.h"
#include "platform/app_control.h"
#include "shell/program.h"
#include "tests/support/recording_dialog_host.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

// The database file alone: created, built from the definitions and texts, written through.
static void BM_CreateFreshDatabase(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        QString error;
        if (!CreateFreshDatabase(dir.path() + QStringLiteral("/fresh.fdb"), &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}
BENCHMARK(BM_CreateFreshDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the program's start on a home folder without a database to the login window.
static void BM_FreshHomeToLoginWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString home = dir.path() + '/';
        TestDatabase::WriteInstallerFiles(home, QStringLiteral("orvomedi"), QStringLiteral("orvomedi"));
        RecordingDialogHost dialogs;
        ResetApplicationTerminated();
        AppSetup = TrSetup();
        bool loginShown = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* login = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!login) return;
            poll.stop();
            state.PauseTiming();   // the time to the login window, not the way out of it
            loginShown = true;
            login->reject();
        });
        poll.start();
        state.ResumeTiming();
        StartProgram({QStringLiteral("/opt/orvo/orvomedi"), QStringLiteral("--home"), home});
        if (!loginShown) {
            state.SkipWithError(qPrintable(QStringLiteral("no login window: ") + dialogs.texts().join('|')));
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FreshHomeToLoginWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
