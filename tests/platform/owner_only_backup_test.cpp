// The engine's backup is its owner's alone from its first byte: the mode is read while the
// embedded engine is still writing it; files made after get the process's usual mode again.
#include "core/connection.h"
#include "platform/fb_services.h"
#include "tests/support/test_database.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(OwnerOnlyBackup, TheBackupIsItsOwnersAloneWhileTheEngineWritesIt) {
    TestDatabase t;
    QTemporaryDir dir;
    const QString backup = dir.path() + "/shop.fbk";
    QFile beforeFile(dir.path() + "/before.txt");
    ASSERT_TRUE(beforeFile.open(QIODevice::WriteOnly));
    const QFileDevice::Permissions before = beforeFile.permissions();
    QStringList modes;   // of the file each time the engine reported a line, while it exists
    const QString why = FirebirdBackupFile(FbServiceLogin{}, FirebirdDbFile(), backup, [&](const QString&) {
        if (QFileInfo::exists(backup)) modes << QString::number(QFile::permissions(backup).toInt() & 0x0FFF, 16);
    });
    ASSERT_EQ(why, "");
    ASSERT_FALSE(modes.isEmpty());
    modes.removeDuplicates();
    EXPECT_EQ(modes, QStringList{"600"}) << "read and written by the owner only";

    // The process's own mask again afterwards: a file made after gets the mode of one made before.
    QFile afterFile(dir.path() + "/after.txt");
    ASSERT_TRUE(afterFile.open(QIODevice::WriteOnly));
    EXPECT_EQ(afterFile.permissions(), before);
}
