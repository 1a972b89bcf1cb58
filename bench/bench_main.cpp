#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {
// Temporary folders take the application's name: with the process id in it, a run finds its
// own folders and leaves those of a bench running beside it.
void removeOwnTemporaryFolders() {
    const QString own = QCoreApplication::applicationName() + QStringLiteral("-*");
    for (const QString& name : QDir::temp().entryList({own}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(QDir::temp().filePath(name)).removeRecursively();
}
}  // namespace

// The program's objects need a Qt application, as at run time.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvo_bench-%1").arg(QCoreApplication::applicationPid()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The generated shops live until the process ends (each in a temporary folder of a few
    // gigabytes): the run removes the folders it made, or a few runs fill the disk.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeOwnTemporaryFolders();
    return 0;
}
