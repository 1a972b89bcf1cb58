// A failure thrown out of a window's event handler, delivered by the program's own application
// object: the action ends, the error log holds what it was, the operator reads it in Chinese,
// and the window stays as it was and goes on working.
#include "core/app_setup.h"
#include "core/database_errors.h"
#include "core/sql_transaction.h"
#include "shell/application.h"
#include "tests/support/error_log_text.h"
#include "tests/support/recording_dialog_host.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace application_test {
SqlError lostConnection() {
    SqlError e(QStringLiteral("select count(*) from aOutMemo"), kConnectionLostMessage);
    e.engineText = QStringLiteral("Error reading data from the connection.");
    return e;
}
}  // namespace application_test

using namespace application_test;

TEST(Application, AFailureThrownOutOfAButtonsHandlerIsLoggedAndToldAndTheWindowStaysAsItWas) {
    ASSERT_NE(dynamic_cast<TApplication*>(QCoreApplication::instance()), nullptr) << "the tests deliver events as the program does";
    QTemporaryDir home;
    AppSetup.AppPath = home.path() + '/';
    RecordingDialogHost dialogs;

    const struct {
        const char* what;
        std::function<void()> fail;
        const char* told;     // how what the operator reads begins
        const char* logged;   // what the error log holds of it
    } cases[] = {
        {"a failure of the program", [] { throw std::runtime_error("row index 12 out of range"); }, "程序内部出错，本次操作未完成",
         "row index 12 out of range"},
        {"something thrown that is no exception", [] { throw 42; }, "程序内部出错，本次操作未完成", "unknown exception"},
        {"a lost connection to the server", [] { throw lostConnection(); }, "与数据库服务器的连接已中断", ""},
        {"a refusal of the engine", [] { throw SqlError("select nothing from sNoSuchTable", "Table unknown SNOSUCHTABLE"); },
         "1:", "Table unknown SNOSUCHTABLE"},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* typed = new QLineEdit(&window);
        auto* button = new QPushButton(QStringLiteral("保存"), &window);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(typed);
        column->addWidget(button);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] {
            ++clicks;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            c.fail();
        });
        window.show();
        QTest::keyClicks(typed, QStringLiteral("BLGKL 12"));
        dialogs.shown.clear();

        for (int click = 1; click <= 2; ++click) {   // the window goes on working after the failure
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(clicks, click) << c.what;
            ASSERT_EQ(dialogs.texts().size(), click) << c.what;
            EXPECT_TRUE(dialogs.texts().last().startsWith(QString::fromUtf8(c.told))) << c.what << ": " << dialogs.texts().last().toStdString();
            EXPECT_EQ(dialogs.shown.last().icon, MsgIcon::Error) << c.what;
        }
        if (*c.logged) {
            EXPECT_TRUE(ReadErrorLog().contains(QString::fromUtf8(c.logged))) << c.what << ": " << ReadErrorLog().toStdString();
        }
        EXPECT_TRUE(window.isVisible()) << c.what;
        EXPECT_EQ(typed->text(), QStringLiteral("BLGKL 12")) << c.what;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what << ": the busy cursor ended with the action";
    }
}
