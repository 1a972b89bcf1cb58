// The outgoing-document queries of a workstation whose link to the shop's Firebird server breaks
// under them: 修改 on a listed sale tells the lost connection, opens nothing and leaves the list
// as it was; once the server answers again the next 修改 opens the sale.
#include "common/query_window.h"
#include "common/result_grid.h"
#include "core/database_errors.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/out_bill_query.h"
#include "sales/out_memo_query.h"
#include "sales/out_memo_window.h"
#include "tests/sales/sale_fixture.h"
#include "tests/support/failure_shots.h"
#include "tests/support/server_workstation.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace out_query_lost_connection_test {
const QString kBillPassword = QStringLiteral("Bill-Cut-5");

// 修改 as the operator's next action: the title of the sales window it opened (closed again
// unchanged), empty when none opened.
QString modify(TQueryWindow& query, RecordingDialogHost& dialogs) {
    QApplication::processEvents();
    QString opened;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TOutMemo_F*>(QApplication::activeModalWidget());
        if (!w) return;
        opened = w->windowTitle();
        dialogs.answers << IDNO;   // 数据尚未保存，要保存吗？
        w->close();
    });
    QTest::mouseClick(query.findChild<QPushButton*>(QStringLiteral("BtnOutmemo")), Qt::LeftButton);
    QApplication::processEvents();   // the check above has run whatever the click did
    return opened;
}
}  // namespace out_query_lost_connection_test

using namespace out_query_lost_connection_test;

TEST(OutQueryLostConnection, ModifyWithTheServerAwayIsToldAsALostConnectionAndTheNextActionOpensTheSale) {
    const struct {
        const char* what;
        std::function<TQueryWindow*()> open;
        bool backAtOnce;   // the server started again before 修改, as after a network blip
    } cases[] = {
        {"出库单据查询, the server away", [] { return new TQryBillOut_F('N'); }, false},
        {"出库单据查询, the server back at once", [] { return new TQryBillOut_F('N'); }, true},
        {"出库明细查询, the server away", [] { return new TQryOutMemo_F('N'); }, false},
    };
    for (const auto& c : cases) {
        ServerWorkstation station;
        const QString why = station.StartLinked(kBillPassword);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        const auto shop = sale_fixture::OpenSalesUnit(QDate(2024, 3, 20));
        SysPara.CheckedQryDate = QStringLiteral("N");
        const QString no = SaveSale(MainDatabase(), sale_fixture::Sale({sale_fixture::Line(sale_fixture::kG, 2, 9.5)}));
        ASSERT_FALSE(no.isEmpty());
        std::unique_ptr<TQueryWindow> query(c.open());
        query->resize(1000, 600);
        query->show();
        QTest::mouseClick(query->bAppend, Qt::LeftButton);
        ASSERT_EQ(query->dxDBGrid1->FocusedText(QStringLiteral("OutBase_No")), no) << c.what;

        station.server.Stop();
        if (c.backAtOnce) {
            ASSERT_EQ(station.server.Start(kBillPassword), "");
        }
        const int away = c.backAtOnce ? 1 : 2;   // the first meets the break, the second a server still away
        for (int action = 0; action < away; ++action) {
            station.dialogs.shown.clear();
            EXPECT_EQ(modify(*query, station.dialogs), "") << c.what << ' ' << action;
            EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), kConnectionLostMessage.toStdString()) << c.what << ' ' << action;
            EXPECT_TRUE(query->isVisible()) << c.what;
            EXPECT_EQ(query->dxDBGrid1->FocusedText(QStringLiteral("OutBase_No")), no) << c.what << ": the list stays as it was";
        }
        if (!c.backAtOnce) {
            FailureShot(query, QStringLiteral("crash-out_query_lost_connection"));
            ASSERT_EQ(station.server.Start(kBillPassword), "");
        }
        station.dialogs.shown.clear();
        EXPECT_EQ(modify(*query, station.dialogs), "修改出库单") << c.what << ": " << station.dialogs.texts().join('|').toStdString();
    }
}
