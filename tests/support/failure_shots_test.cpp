// Pictures of windows are kept only for a test that fails, in the folder named for them or in a
// new folder of the system's temporary folder, never under a fixed name.
#include "tests/support/failure_shots.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace failure_shots_test {
const char* const kChild = "ORVO_FAILURE_SHOTS_CHILD";

// One half of the child run: this test takes a picture and passes, so its picture must not be on
// disk afterwards. In an ordinary run the variable is unset and the test is skipped.
TEST(FailureShotsChild, PassesWithAPicture) {
    if (!qEnvironmentVariableIsSet(kChild)) GTEST_SKIP() << "runs only as the child process of FailureShots";
    QLabel shown(QStringLiteral("通过"));
    FailureShot(&shown, QStringLiteral("passed"));
}

// The other half: it fails so that its picture is saved. The size of 120 by 30 and the slash in
// the name are both checked by the parent test.
TEST(FailureShotsChild, FailsWithAPicture) {
    if (!qEnvironmentVariableIsSet(kChild)) GTEST_SKIP() << "runs only as the child process of FailureShots";
    QLabel shown(QStringLiteral("失败"));
    shown.resize(120, 30);
    FailureShot(&shown, QStringLiteral("window/failed"));
    ADD_FAILURE() << "fails on purpose";
}

// The files under folder, relative to it.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// Runs this same test program again as a child process, because a real failure is needed and must
// not fail the parent's own run.
TEST(FailureShots, OnlyAFailedTestKeepsItsPicture) {
    const struct {
        const char* what;
        bool named;   // ORVO_TEST_SHOTS names the folder
    } cases[] = {{"in the folder named for them", true}, {"in a new temporary folder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir temp, named;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
        // Qt takes its temporary folder from this variable on Unix, so the child's new folder
        // lands where the parent can look.
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        if (c.named) env.insert(QStringLiteral("ORVO_TEST_SHOTS"), named.filePath(QStringLiteral("pictures")));
        else env.remove(QStringLiteral("ORVO_TEST_SHOTS"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FailureShotsChild.*")});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_NE(child.exitCode(), 0) << "one child test fails";
        const QString output = QString::fromUtf8(child.readAllStandardOutput());

        const QString folder = c.named ? named.filePath(QStringLiteral("pictures")) : temp.path();
        const QStringList kept = filesUnder(folder);
        // Exactly one file shows both that the failed test saved its picture and that the passed
        // one did not.
        ASSERT_EQ(kept.size(), 1) << kept.join('|').toStdString() << "\n" << output.toStdString();
        EXPECT_TRUE(kept[0].endsWith(QStringLiteral("FailureShotsChild.FailsWithAPicture-window_failed.png"))) << kept[0].toStdString();
        // The path is relative: a named folder holds the picture directly, while the temporary
        // folder holds it one level down.
        EXPECT_EQ(kept[0].count('/'), c.named ? 0 : 1) << "a folder of its own in the temporary folder";
        EXPECT_EQ(QImage(QDir(folder).filePath(kept[0])).size(), QSize(120, 30));
        EXPECT_TRUE(output.contains(QDir(folder).filePath(kept[0]))) << "the output names the picture\n" << output.toStdString();
        // With a named folder the child must not make a temporary one as well.
        if (c.named) {
            EXPECT_EQ(filesUnder(temp.path()), QStringList());
        }
    }
}
}  // namespace failure_shots_test
