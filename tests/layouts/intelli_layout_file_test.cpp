// The shop's own bill layout on a full disk: a save that does not fit keeps the layout saved
// before, and the next save with room writes the new one.
#include "layouts/intelli_bill.h"
#include "tests/support/small_disk.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(IntelliLayoutFile, ASaveThatDoesNotFitKeepsTheLayoutSavedBefore) {
    SmallDisk disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    const auto widthRead = [&disk] {
        TIntelliLayout read = IntelliFactoryLayout("商品");
        EXPECT_TRUE(ReadIntelliLayout(read, disk.Path(), "商品", "1"));
        return read.pageWidth + '/' + read.body[0].caption;
    };
    TIntelliLayout l = IntelliFactoryLayout("商品");
    l.pageWidth = "200";
    l.body[0].caption = "品名";
    WriteIntelliLayout(l, disk.Path());
    ASSERT_TRUE(disk.Fill());
    l.pageWidth = "180";
    l.body[0].caption = "药品名称";
    EXPECT_THROW(WriteIntelliLayout(l, disk.Path()), std::runtime_error);
    EXPECT_EQ(widthRead(), "200/品名");
    disk.Free();
    WriteIntelliLayout(l, disk.Path());
    EXPECT_EQ(widthRead(), "180/药品名称");
}
