// 客户欠款表 opened from 应收款查询 on a workstation whose server stops: the lost connection is
// told once and no window opens empty; once the server is back the button opens it.
#include "core/database_errors.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "finance/arrears_table.h"
#include "finance/receipt_queries.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"
#include "tests/support/server_workstation.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace arrears_lost_connection_test {
const QString kArrearsPassword = QStringLiteral("Owe-Cut-4");

int arrearsWindowsOpen() {
    int open = 0;
    for (QMdiSubWindow* sub : Main_F->MdiArea->subWindowList())
        if (qobject_cast<TSupplyStat_F*>(sub->widget())) ++open;
    return open;
}
}  // namespace arrears_lost_connection_test

using namespace arrears_lost_connection_test;

TEST(ArrearsTableLostConnection, TheButtonWithTheServerAwayTellsItOnceAndOpensNoEmptyWindow) {
    ServerWorkstation station;
    ASSERT_EQ(station.StartLinked(kArrearsPassword), "");
    DBVarObj->LoadOperator(kAdminID);
    DBVarObj->CurComUnitID = QStringLiteral("1");
    new TMain_F;
    Main_F->resize(1200, 800);
    Main_F->show();
    auto* query = qobject_cast<TQryShouldGet_F*>(OpenFunctionWindow(QStringLiteral("OpenQryShouldGet"), nullptr));
    ASSERT_NE(query, nullptr);

    station.server.Stop();
    for (int action = 0; action < 2; ++action) {   // the first meets the break, the second a server still away
        QApplication::processEvents();
        station.dialogs.shown.clear();
        QTest::mouseClick(query->btnSupplyStat, Qt::LeftButton);
        EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), kConnectionLostMessage.toStdString()) << action;
        EXPECT_EQ(arrearsWindowsOpen(), 0) << action;
    }

    ASSERT_EQ(station.server.Start(kArrearsPassword), "");
    QApplication::processEvents();
    station.dialogs.shown.clear();
    QTest::mouseClick(query->btnSupplyStat, Qt::LeftButton);
    EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), "");
    EXPECT_EQ(arrearsWindowsOpen(), 1);
    DBVarObj->CurComUnitID.clear();
}
