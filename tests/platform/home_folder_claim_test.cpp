// One copy of the program on a home folder: a later copy finds it held and knocks, the first
// copy hears the knock; another folder is another shop's; a restart hands the folder over.
#include "platform/app_control.h"
#include "platform/home_folder_claim.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(HomeFolderClaim, ASecondCopyOnTheFolderKnocksAndTheFirstHearsIt) {
    QTemporaryDir shop, otherShop;
    int knocks = 0;
    THomeFolderClaim first(shop.path(), [&knocks] { ++knocks; });
    ASSERT_TRUE(first.Held());
    {
        // The same folder however it is written.
        THomeFolderClaim second(shop.path() + "/./", [] { ADD_FAILURE() << "the second copy was knocked"; });
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(QTest::qWaitFor([&knocks] { return knocks > 0; }, 10000));
        EXPECT_EQ(knocks, 1);
        THomeFolderClaim elsewhere(otherShop.path(), {});
        EXPECT_TRUE(elsewhere.Held());
    }
    // A restart lets go of the folder for the copy it starts.
    SetRestartHandler([](const QString&) {});
    RestartApplication(shop.path());
    SetRestartHandler(nullptr);
    EXPECT_FALSE(first.Held());
    THomeFolderClaim restarted(shop.path(), {});
    EXPECT_TRUE(restarted.Held());
}
