// The front desk of a workstation whose link to the shop's Firebird server breaks while a sale is
// on screen: the cashier is told the connection is lost, never that the client or goods are
// wrong, the sale stays as typed, and once the server answers again 保存 saves it exactly once,
// also when the answer to its commit was lost in flight.
#include "common/string_grid.h"
#include "common/window_registry.h"
#include "core/database_errors.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/save_retry.h"
#include "core/sys_para.h"
#include "sales/checkout.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/common/modal_driver.h"
#include "tests/sales/out_memo_window_fixture.h"
#include "tests/support/server_workstation.h"

#include <QApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <utility>

namespace pos_lost_connection_test {
const QString kPassword = QStringLiteral("Till-Cut-8");

// One goods with a barcode and stock, the walk-in client and the unit's number format.
const QString kShop = QStringLiteral(
    "insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('01', '总店', 'XS;YYMM-00001');\n"
    "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('01', 1, '主仓库');\n"
    "insert into aMaterial (Material_ID, Material_Name, Material_Pattern, Use_Flag, Material_BigType, Material_TinyType, "
    "MidType_ID, Retail_Price, Job_Price, Bar_No, M_Abbr) values ('01020009', '银翘解毒片', '18片', 'Y', '01', '01', '-', 20.5, "
    "18, '6923456789036', 'X');\n"
    "insert into aAuditor (ComUnit_ID, List_No, Material_ID, StorePos_ID, In_Num, Out_Num, InWare_No, aOrder_ID, iBillType_ID) "
    "values ('01', 1, '01020009', '1', 50, 0, 'RK1', 1, 1);\n"
    "insert into aClient (ComUnit_ID, Client_ID, Client_Name, ClientType_ID) values ('01', 'gr001', '普通个人客户', '01');\n");

// The sales and their rows on the server, and the save marks: the till's last one stays until
// its next save.
const char* const kStored = "select (select count(distinct OutBase_No) || '/' || count(*) || '/' || cast(sum(PerOut_Num) as "
                            "integer) from aOutMemo) || '|' || (select count(*) from sSaveMark) from rdb$database";

// The cashier's answer to the payment box that shows next.
void payInCash(const QString& cash) {
    WhenShown<TPopCharge_F>([cash](TPopCharge_F* d) {
        d->eAmt->clear();
        d->eAmt->setFocus();
        QTest::keyClicks(d->eAmt, cash);
        QTest::keyClick(d->eAmt, Qt::Key_Return);
    });
}

// The front desk of a client workstation, connected to the shop's server through a link the
// test may break, with the administrator logged in.
class Till {
public:
    // Empty when the front desk is open on a new sale; otherwise why not.
    QString Open() {
        const QString why = station.StartLinked(kPassword, kShop);
        if (!why.isEmpty()) return why;
        LogInToSell();
        SysPara.PermitOut = QStringLiteral("N");
        SysPara.PosCursorIndex = QStringLiteral("2");
        SysPara.PopCashPos = QStringLiteral("N");
        DBVarObj->OutBillKind = 'N';
        WindowRole role;
        role.regName = QStringLiteral("PosOut_F");
        role.title = QStringLiteral("Pos前台销售");
        role.kind = 'N';
        pos.reset(qobject_cast<TOutMemo_F*>(MakeWindow(QStringLiteral("TOutMemo_F"), role)));
        if (!pos) return QStringLiteral("no front desk");
        pos->btnAddClick();
        pos->resize(1024, 768);
        pos->show();
        QApplication::processEvents();
        return QString();
    }

    // The goods scanned onto the first row.
    void Scan() {
        QTest::keyClicks(pos->StringGrid1, "6923456789036");
        QTest::keyClick(pos->StringGrid1, Qt::Key_Return);
    }
    // 保存, as the cashier's next action (the event loop has turned since the last one): what
    // the till said.  With cash, the cashier pays it in the payment box, given with Enter.
    std::string Save(const QString& cash = QString()) {
        QApplication::processEvents();
        station.dialogs.shown.clear();
        if (!cash.isEmpty()) payInCash(cash);
        QTest::keyClick(pos->StringGrid1, Qt::Key_F5);
        return station.dialogs.texts().join('|').toStdString();
    }
    std::string FirstRow() const { return pos->StringGrid1->Cells(pos->col(iName), 1).toStdString(); }
    std::string Stored() { return station.server.Query(kPassword, kStored).toStdString(); }

    ServerWorkstation station;
    std::unique_ptr<TOutMemo_F> pos;   // closed before the workstation
};

// Waits until the server holds the sale, at most a minute: the commit whose answer the link
// drops has then been made.
void awaitSaleOnServer(FirebirdServer& server) {
    for (int i = 0; i < 600 && server.Query(kPassword, "select count(*) from aOutMemo") != "1"; ++i) QThread::msleep(100);
}
}  // namespace pos_lost_connection_test

using namespace pos_lost_connection_test;

TEST(PosLostConnection, ASaleMetWithTheServerAwayIsToldAsALostConnectionKeptAndSavedOnceItIsBack) {
    Till till;
    ASSERT_EQ(till.Open(), "");
    till.Scan();
    ASSERT_EQ(till.FirstRow(), "银翘解毒片");
    till.station.server.Stop();
    for (int action = 0; action < 2; ++action) {   // the first meets the break, the second a server still away
        EXPECT_EQ(till.Save(), kConnectionLostMessage.toStdString()) << action;
        EXPECT_EQ(till.FirstRow(), "银翘解毒片") << action;
    }
    Screenshot(till.pos.get(), "pos_lost_connection");

    ASSERT_EQ(till.station.server.Start(kPassword), "");
    EXPECT_EQ(till.Save(), "") << "saved without a word";
    EXPECT_EQ(till.FirstRow(), "") << "the till is ready for the next sale";
    EXPECT_EQ(till.Stored(), "1/1/1|1");
}

TEST(PosLostConnection, ASaleWhoseCommitLostItsAnswerIsLookedForAndSavedOnce) {
    const struct {
        const char* what;
        bool commitArrives;
        const char* secondSave;   // how what the second 保存 says begins; empty: it says nothing
    } cases[] = {
        {"the commit reached the server, its answer was lost", true, "上次保存时与数据库服务器的连接中断，经查本单已经保存"},
        {"the commit never reached the server", false, ""},
    };
    for (const auto& c : cases) {
        Till till;
        ASSERT_EQ(till.Open(), "");
        SysPara.PopCashPos = QStringLiteral("Y");   // the payment lives in its box, not in the window
        SysPara.PopAmtPos = QStringLiteral("N");
        till.Scan();
        ASSERT_EQ(till.FirstRow(), "银翘解毒片");
        std::thread cutter;
        bool armed = true;
        SetBeforeSaveCommit([&] {
            if (!std::exchange(armed, false)) return;
            if (!c.commitArrives) return till.station.link->LoseNextRequest();
            till.station.link->LoseAnswers();
            cutter = std::thread([&] {
                awaitSaleOnServer(till.station.server);
                till.station.link->Cut();
            });
        });
        const QString first = QString::fromStdString(till.Save(QStringLiteral("30")));
        if (cutter.joinable()) cutter.join();
        SetBeforeSaveCommit(nullptr);
        EXPECT_TRUE(first.startsWith(kConnectionLostMessage) && first.contains("查明") && !first.contains('|'))
            << c.what << ": " << first.toStdString();
        EXPECT_EQ(till.FirstRow(), "银翘解毒片") << c.what;

        // Saved anew, it is paid anew; found saved, it asks nothing.
        const QString second = QString::fromStdString(till.Save(c.commitArrives ? QString() : QStringLiteral("30")));
        EXPECT_TRUE(*c.secondSave ? second.startsWith(QString::fromUtf8(c.secondSave)) && !second.contains('|') : second.isEmpty())
            << c.what << ": " << second.toStdString();
        EXPECT_EQ(till.FirstRow(), "") << c.what;
        EXPECT_EQ(till.Stored(), "1/1/1|1") << c.what;
        EXPECT_EQ(DBVarObj->ReadAPara(QStringLiteral("Prn"), QStringLiteral("LastOutAmt"), QString()), "30")
            << c.what << ": the receipt's cash, as after any sale";
    }
}
