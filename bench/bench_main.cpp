#include <QApplication>
#include <QDir>
#include <QSet>
#include <benchmark/benchmark.h>

namespace {
QSet<QString> temporaryFolders() {
    const QStringList names = QDir::temp().entryList({QStringLiteral("*orvo_bench-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
}
}  // namespace

// The program's objects need a Qt application, as at run time.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The generated shops live until the process ends (each in a temporary folder of a few
    // gigabytes): the run removes the folders it made, or a few runs fill the disk.
    const QSet<QString> before = temporaryFolders();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const QString& name : temporaryFolders() - before) QDir(QDir::temp().filePath(name)).removeRecursively();
    return 0;
}
