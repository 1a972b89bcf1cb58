// What a swap of the database file cut short leaves is cleared at the next start and told in
// the error log; nothing else beside the database is touched, and an old file moved aside
// comes back when nothing took the database's name.  A swap's folder is its owner's alone and
// goes with the swap.
#include "core/swap_files.h"
#include "tests/support/error_log_text.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace swap_leftovers_test {
void write(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file and folder under `folder`, by its path there.
std::string tree(const QString& folder) {
    QStringList found;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found.join(' ').toStdString();
}
}  // namespace swap_leftovers_test

TEST(SwapLeftovers, OnlyTheSwapsOwnCopiesGoAndAnOldFileMovedAsideComesBack) {
    using namespace swap_leftovers_test;
    TestDatabase t;   // its home folder keeps the error log
    // The shop's own files and the note of a rewrite still owed stay, whatever they look like.
    const QStringList shopsOwn = {"shop2026-12-17备份.fbk", "shop-恢复前20261201093000.fdb", "shop.fbk.part",
                                  "other.restoring.fdb", "other.swap/rewrite.fbk", "shop.rewrite-pending"};
    // A rewrite's and a restore's copies, and those an earlier version wrote beside the database.
    const QStringList copies = {"shop.swap/restoring.fdb", "shop.swap/rewrite.fbk", "shop.swap/rewrite.fdb",
                                "shop.swap/replaced.fdb", "shop.restoring.fdb",     "shop.rewrite.fbk",
                                "shop.rewrite.fdb"};
    const struct {
        const char* what;
        bool database;             // the database file is there
        QStringList present;       // the copies
        QByteArray databaseAfter;  // what the database file then holds
        QStringList after;         // what is left of the copies
    } cases[] = {
        {"all a rewrite and a restore leave", true, copies, "shop.fdb", {}},
        {"killed between the two renames", false, {"shop.swap/replaced.fdb", "shop.swap/restoring.fdb"},
         "shop.swap/replaced.fdb", {}},
        {"killed in the roll-back", false, {"shop.swap/replaced.fdb"}, "shop.swap/replaced.fdb", {}},
        {"no database and nothing to put back", false, {"shop.swap/restoring.fdb"}, "",
         {"shop.swap", "shop.swap/restoring.fdb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        QStringList before = shopsOwn + c.present;
        if (c.database) before << "shop.fdb";
        for (const QString& name : before) write(folder + name, name.toUtf8());

        ClearSwapLeftovers(folder + "shop.fdb");

        QStringList expected = shopsOwn + c.after + QStringList{"other.swap"};
        if (!c.databaseAfter.isEmpty()) expected << "shop.fdb";
        expected.sort();
        EXPECT_EQ(tree(folder), expected.join(' ').toStdString());
        EXPECT_EQ(read(folder + "shop.fdb"), c.databaseAfter);
        const QString log = ReadErrorLog();
        for (const QString& name : c.present) {
            if (!c.after.contains(name)) {
                EXPECT_TRUE(log.contains(folder + name)) << name.toStdString();
            }
        }
        EXPECT_TRUE(t.dialogs.texts().isEmpty());
    }
}

TEST(SwapFolder, IsItsOwnersAloneAndGoesWithTheSwapUnlessItHoldsTheOnlyOldFile) {
    using namespace swap_leftovers_test;
    const struct {
        const char* what;
        bool movedAside;   // the old file is in the folder and nothing holds the database's name
        std::string after;
    } cases[] = {
        {"a swap that ended", false, "shop.fdb"},
        {"a roll-back that could not put the old file back", true,
         "shop.swap shop.swap/replaced.fdb shop.swap/rewrite.fdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString database = dir.path() + "/shop.fdb";
        write(database, "old");
        {
            const SwapFolder swap(database);
            ASSERT_TRUE(swap.Made());
            EXPECT_EQ(QFileInfo(swap.Files().folder).permissions(),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
            write(swap.Files().rewriteFresh, "new");
            if (c.movedAside) {
                ASSERT_TRUE(QFile::rename(database, swap.Files().replaced));
            }
        }
        EXPECT_EQ(tree(dir.path()), c.after);
    }
}
