/*
 * Collects pictures in memory while a test runs and writes them as PNG files only if that test
 * failed. Both ways of taking a picture add to one list shared by the whole process, which is
 * emptied when the test's pictures are kept or dropped. The folder is chosen at the first save and
 * reused afterwards.
 */
#include "tests/support/failure_shots.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <cstdio>

namespace {
QList<QPair<QString, QImage>>& taken() {
    static QList<QPair<QString, QImage>> shots;
    return shots;
}

// One folder for the run: two runs at once never write over each other's pictures.
QString shotFolder() {
    static QString folder;
    if (!folder.isEmpty()) return folder;
    const QString named = qEnvironmentVariable("ORVO_TEST_SHOTS");
    if (!named.isEmpty()) {
        QDir().mkpath(named);
        return folder = QDir(named).absolutePath();
    }
    QTemporaryDir made;
    // The folder must outlive this local object, whose destructor would otherwise delete it.
    made.setAutoRemove(false);
    return folder = made.path();
}

// Keeps a name from making subfolders: "window/failed" becomes "window_failed".
QString fileNamePart(QString text) {
    for (QChar& c : text)
        if (c == '/' || c == '\\' || c == ':' || c.isSpace()) c = '_';
    return text;
}
}  // namespace

void FailureShot(QWidget* w, const QString& name) {
    if (w) FailureShot(w->grab().toImage(), name);
}

void FailureShot(const QImage& image, const QString& name) { taken().append({name, image}); }

QStringList KeepFailureShots(const ::testing::TestInfo& test) {
    QStringList saved;
    if (test.result() && test.result()->Failed()) {
        const QString prefix = fileNamePart(QString::fromUtf8(test.test_suite_name()) + '.' + QString::fromUtf8(test.name()));
        for (const auto& [name, image] : taken()) {
            const QString file = QDir(shotFolder()).filePath(prefix + '-' + fileNamePart(name) + QStringLiteral(".png"));
            if (image.save(file)) saved << file;
        }
        for (const QString& file : saved) std::printf("picture of the failure: %s\n", qPrintable(file));
    }
    // Done for a passed test too, or its pictures would be saved with the next failure.
    taken().clear();
    return saved;
}
