#include "core/kept_rows.h"
#include "core/packed_rows.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

// Every value comes back as it went in, type and nulls included, in the order the rows came,
// across the blocks the rows fill, those waiting in the temporary file included: dates, times and stamps to the millisecond and with their
// time spec, before 1970 and without a time of day too.
TEST(PackedRows, RowsComeBackAsTheyWentInAndInOrder) {
    const QVariantList kinds{QStringLiteral("阿莫西林胶囊"), QString(""), QVariant(QMetaType(QMetaType::QString)),
                             QVariant(QMetaType(QMetaType::Double)), 12.375, qlonglong(1) << 40, 7, QDate(2024, 8, 20),
                             QDateTime(QDate(2024, 1, 5), QTime(9, 0)), QByteArray("\0\1", 2),
                             QTime(23, 59, 59, 999), QTime(0, 0), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30, 250)),
                             QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC),
                             QVariant(QMetaType(QMetaType::QDate)), QVariant(QMetaType(QMetaType::QTime)),
                             QVariant(QMetaType(QMetaType::QDateTime))};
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
            if (kinds[c].metaType().id() == QMetaType::QDateTime) {
                EXPECT_EQ(row[c].toDateTime().timeSpec(), kinds[c].toDateTime().timeSpec()) << c;
                EXPECT_EQ(row[c].toDateTime().time(), kinds[c].toDateTime().time()) << c;
            }
        }
        ASSERT_EQ(row.last().toInt(), r);
        if (r == 2000) rows.Append({QStringLiteral("末行")});   // rows added while others are taken come last
    }
    ASSERT_TRUE(rows.TakeFirst(row));
    EXPECT_EQ(row, QVariantList{QStringLiteral("末行")});
    EXPECT_TRUE(rows.Empty());
    EXPECT_FALSE(rows.TakeFirst(row));
}

// Kept rows read back by number in any order, far apart across blocks gone to the temporary file
// and back, give each row as it was appended; rows dropped are no longer given, the others are.
TEST(PackedRows, KeptRowsComeBackByNumberInAnyOrder) {
    TKeptRows rows;
    const auto rowOf = [](int r) {
        return QVariantList{r, QStringLiteral("阿莫西林胶囊%1").arg(r), r * 0.5, QDate(2024, 1, 1).addDays(r % 400)};
    };
    for (int r = 0; r < 40000; ++r) rows.Append(rowOf(r));
    ASSERT_EQ(rows.Size(), 40000u);
    QVariantList row;
    for (const int r : {39999, 0, 20000, 1, 39998, 12345, 0, 31000, 7, 39999}) {
        ASSERT_TRUE(rows.Row(size_t(r), row)) << r;
        EXPECT_EQ(row, rowOf(r)) << r;
    }
    for (int r = 0; r < 40000; r += 37) {
        ASSERT_TRUE(rows.Row(size_t(r), row)) << r;
        EXPECT_EQ(row, rowOf(r)) << r;
    }
    rows.DropBefore(25000);
    EXPECT_FALSE(rows.Row(24999, row));
    ASSERT_TRUE(rows.Row(25000, row));
    EXPECT_EQ(row, rowOf(25000));
    rows.Append(rowOf(40000));
    ASSERT_TRUE(rows.Row(40000, row));
    EXPECT_EQ(row, rowOf(40000));
    EXPECT_FALSE(rows.Row(40001, row));
}
