#include "core/packed_rows.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

// Every value comes back as it went in, type and nulls included, in the order the rows came,
// across the blocks the rows fill.
TEST(PackedRows, RowsComeBackAsTheyWentInAndInOrder) {
    const QVariantList kinds{QStringLiteral("阿莫西林胶囊"), QString(""), QVariant(QMetaType(QMetaType::QString)),
                             QVariant(QMetaType(QMetaType::Double)), 12.375, qlonglong(1) << 40, 7, QDate(2024, 8, 20),
                             QDateTime(QDate(2024, 1, 5), QTime(9, 0)), QByteArray("\0\1", 2)};
    TPackedRows rows;
    for (int r = 0; r < 5000; ++r) rows.Append(QVariantList(kinds) << r);
    QVariantList row;
    for (int r = 0; r < 5000; ++r) {
        ASSERT_TRUE(rows.TakeFirst(row)) << r;
        ASSERT_EQ(row.size(), kinds.size() + 1);
        for (int c = 0; c < kinds.size(); ++c) {
            EXPECT_EQ(row[c].metaType(), kinds[c].metaType()) << c;
            EXPECT_EQ(row[c].isNull(), kinds[c].isNull()) << c;
            EXPECT_EQ(row[c], kinds[c]) << c;
        }
        ASSERT_EQ(row.last().toInt(), r);
        if (r == 2000) rows.Append({QStringLiteral("末行")});   // rows added while others are taken come last
    }
    ASSERT_TRUE(rows.TakeFirst(row));
    EXPECT_EQ(row, QVariantList{QStringLiteral("末行")});
    EXPECT_TRUE(rows.Empty());
    EXPECT_FALSE(rows.TakeFirst(row));
}
