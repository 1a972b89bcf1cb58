/*
 * Hands targets one after another to DesktopOpen and checks, through one recorder for files and
 * one for mailto addresses, that the right one receives the target unchanged and the other
 * receives nothing.
 */
#include "platform/desktop_shell.h"
#include "tests/common/desktop_recorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DesktopShell, FilesFoldersAndAddressesGoToTheirProgram) {
    QTemporaryDir dir;
    const QString sheet = dir.filePath("vQuery.xlsx");
    QFile f(sheet);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString folder = dir.filePath("Work/");
    ASSERT_TRUE(QDir().mkpath(folder));
    DesktopRecorder files;
    DesktopRecorder mail("mailto");

    const struct {
        QString target;
        QString file;   // what the file handler receives, empty when it receives nothing
        QString address;
    } cases[] = {
        {sheet, sheet, {}},
        {folder, folder, {}},
        {dir.filePath("not yet written.pdf"), dir.filePath("not yet written.pdf"), {}},
        {"mailto:service@orvo.example", {}, "mailto:service@orvo.example"},
    };
    // The pdf is never created, yet its case expects true and the path passed on, so a missing
    // file is no reason for a refusal. Its spaces and the closing slash of the folder must arrive
    // as written.
    for (const auto& c : cases) {
        files.opened.clear();
        mail.opened.clear();
        EXPECT_TRUE(DesktopOpen(c.target)) << c.target.toStdString();
        EXPECT_EQ(files.opened, c.file.isEmpty() ? QStringList() : QStringList{c.file}) << c.target.toStdString();
        EXPECT_EQ(mail.opened, c.address.isEmpty() ? QStringList() : QStringList{c.address}) << c.target.toStdString();
    }
}
