#include "shell/application.h"
#include "shell/login.h"
#include "shell/main_window.h"
#include "tests/support/failure_shots.h"
#include "tests/support/global_state.h"
#include "tests/support/station.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// Every test starts from the state of a fresh process and leaves nothing behind, so the
// whole program passes in any order.
class FreshState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetGlobalState(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        KeepFailureShots(test);
        delete Main_F;
        delete log_F;
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        ResetGlobalState();
    }
};
}  // namespace

int main(int argc, char** argv) {
    if (IsStationCall(argc, argv)) {
        QCoreApplication app(argc, argv);
        return RunStation(argc, argv);
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    return RUN_ALL_TESTS();
}
