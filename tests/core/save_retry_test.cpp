// Saves that meet other workstations' changes run again after pauses that grow with each
// meeting, so a station that keeps losing to busy neighbours still saves.
#include "core/save_retry.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <numeric>

TEST(SaveRetry, PausesGrowWithEachMeetingAndVaryWithinTheirRange) {
    const struct {
        int met;
        int least, most;
    } cases[] = {{1, 1, 2}, {2, 2, 4}, {5, 16, 32}, {8, 128, 256}, {9, 128, 256}, {40, 128, 256}};
    for (const auto& c : cases) {
        EXPECT_EQ(SaveRetryPause(c.met, 0), c.least) << c.met;
        EXPECT_EQ(SaveRetryPause(c.met, quint32(c.most - c.least)), c.most) << c.met;
        for (const quint32 random : {7u, 1000u, 0xffffffffu}) {
            const int pause = SaveRetryPause(c.met, random);
            EXPECT_TRUE(pause >= c.least && pause <= c.most) << c.met << " " << random;
        }
    }
}

TEST(SaveRetry, ASaveThatKeepsMeetingOthersGoesOnUntilItsPausesReachTheLimit) {
    TestDatabase t;
    QList<int> pauses;
    SetSaveRetrySleep([&](int ms) { pauses << ms; });
    const auto conflicting = [](int times, int* runs) {
        return [times, runs](SqlTransaction&) {
            if (++*runs <= times) throw SqlError("update aMaterial", "update conflicts with concurrent update", "-913");
        };
    };
    // Busy neighbours kept the rows through 150 runs: the 151st saves.
    int runs = 0;
    EXPECT_NO_THROW(RunSave(conflicting(150, &runs)));
    EXPECT_EQ(runs, 151);
    ASSERT_EQ(pauses.size(), 150);
    EXPECT_LE(pauses[0], 2);
    EXPECT_GE(pauses.last(), kSaveLongestPauseMs / 2);
    EXPECT_LT(std::accumulate(pauses.begin(), pauses.end(), 0), kSaveGiveUpMs);

    // Rows that never come free: given up once the pauses reached the limit, with the operator's words.
    pauses.clear();
    runs = 0;
    try {
        RunSave(conflicting(1 << 30, &runs));
        ADD_FAILURE() << "never gave up";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.message, kSaveConflictMessage);
    }
    const int waited = std::accumulate(pauses.begin(), pauses.end(), 0);
    EXPECT_GE(waited, kSaveGiveUpMs);
    EXPECT_LT(waited - pauses.last(), kSaveGiveUpMs);
}
