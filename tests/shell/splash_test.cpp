// The splash says where the database is, as the settings files name it: the embedded file of
// this computer, or the server it is on.
#include "shell/splash.h"

#include "core/app_setup.h"
#include "tests/support/failure_shots.h"
#include "tests/support/file_bytes.h"
#include "tests/support/global_state.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace splash_test {
TEST(Splash, SaysWhereTheDatabaseIs) {
    const struct {
        const char* hold;
        const char* ds;
        const char* shown;
    } cases[] = {
        {"Hd5=FB", "127.0.0.1", "药店进销存 · 本地数据库"},
        {"Hd5=FB\nHd2=G", "shopserver", "药店进销存 · 本地数据库"},   // the series that always runs here
        {"Hd5=FB\nHd2=L", "shopserver", "药店进销存 · 服务器 shopserver"},
        {"Hd5=FB\nHd2=L", "127.0.0.1/3051", "药店进销存 · 服务器 127.0.0.1/3051"},   // a server of this computer
        {"Hd5=FB\nHd2=L", "(local)", "药店进销存 · 本地数据库"},
        {"Hd5=FB\nHd2=L", "", "药店进销存 · 本地数据库"},              // a blank name starts here
        {"Hd5=SQL\nHd2=L", "shopserver", "药店进销存 · 服务器 shopserver"},
        {"Hd5=SQL", "shopserver", "药店进销存 · 服务器 (local)"},
        {"Hd1=1", "shopserver", "药店进销存"},                        // no mode: the start stops and says why
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hold) + " DS=" + c.ds);
        ResetGlobalState();   // the title as a fresh start has it
        QTemporaryDir home;
        AppSetup.AppPath = home.path() + '/';
        AppSetup.ExeName = QStringLiteral("orvomedi");
        PutFile(AppSetup.AppPath + "APara.ini", QByteArray("[Hold]\n") + c.hold + "\n");
        PutFile(AppSetup.AppPath + "orvomedi.ini", QByteArray("[Connect]\nDS=") + c.ds + "\nDN=orvomedi\n");
        TStartBmp_F splash;
        splash.show();
        EXPECT_EQ(splash.lWWW->text(), QString::fromUtf8(c.shown));
        EXPECT_LE(splash.lWWW->sizeHint().width(), splash.lWWW->width()) << "the whole text shows";
        FailureShot(&splash, QString::fromUtf8(c.hold) + QStringLiteral(" ") + QString::fromUtf8(c.ds));
    }
}
}  // namespace splash_test
