// The reservation window and its stock check, in the window and inside the save, on a fresh
// embedded database.
#include "presales/reservation_window.h"

#include "common/button_edit.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "presales/presale_papers.h"
#include "tests/goods/stock_fixture.h"
#include "tests/presales/presale_shop.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <future>

namespace {
class ReservationWindow : public PresaleShop {
protected:
    void SetUp() override {
        PresaleShop::SetUp();
        // A reservation is of the server's day: the login is on it too.
        MVars->LogDate = QDate::currentDate();
        MVars->LogDateText = MVars->LogDate.toString("yyyy-MM-dd");
        SysPara.ViewHold = QStringLiteral("Y");
        SysPara.MaxHold_Days = QStringLiteral("5");
        SysPara.DefHold_Days = QStringLiteral("3");
        stock_fixture::AddBatch("01020007", 10, "2024-02-01");
    }
    TaHold_F* open() { return PresaleShop::open<TaHold_F>(); }
    void otherHold(const char* no, double qty, const char* state = "N", double delivered = 0) {
        exec("insert into aHold(ComUnit_ID,List_No,Hold_No,RowNo,Material_ID,Hold_Num,OutH_Num,Hold_State,StorePos_ID,Hold_Days,Hold_Date,"
             "ClientType_ID,Client_ID2,oBizType_ID,Retail_Price,Out_Agio,UnitPrice) values(?,?,?,1,'01020007',?,?,?,1,3,'2024-03-05','01','c001',2,"
             "15.8,1,15.8)",
             {kUnit, ++list_, QString::fromLatin1(no), qty, delivered, QString::fromLatin1(state)});
    }
    int list_ = 100;
};

TPresaleHead holdHead(const QString& unit) {
    TPresaleHead h;
    h.kind = PresaleKind::Hold;
    h.unit = unit;
    h.date = QDate(2024, 3, 5);
    h.clientType = QStringLiteral("01");
    h.client = QStringLiteral("c001");
    h.holdDays = 3;
    h.storeID = QStringLiteral("1");
    h.checkHolds = true;
    return h;
}
TPresaleLine holdLine(double qty) {
    TPresaleLine l;
    l.goods = QStringLiteral("01020007");
    l.num = qty;
    return l;
}

// Another workstation: its own connection to the same database, in a thread of its own.
QString ReserveOnSecondConnection(const QString& path, double qty) {
    TConnection c(QStringLiteral("second_workstation"));
    QString error;
    if (!c.OpenFirebird(QString(), path, QString(), QString(), &error)) return "open: " + error;
    try {
        SaveNewPresale(c.Database(), holdHead(QStringLiteral("1")), {holdLine(qty)});
        return QString();
    } catch (const SqlError& e) {
        return e.message;
    }
}
}  // namespace

// The warehouse's stock less what open reservations hold is what a reservation may take;
// expired and fully delivered reservations hold nothing.
TEST_F(ReservationWindow, AReservationTakesNoMoreThanTheStockOthersLeave) {
    otherHold("YL0", 6);
    otherHold("YL9", 5, "C");
    otherHold("YL8", 2, "E", 2);
    TaHold_F* w = open();
    EXPECT_EQ(w->eHold_Days->value(), 3);
    addRow(1, "01020007", "5");
    EXPECT_EQ(at(iRemain_Num, 1), "10");
    EXPECT_EQ(at(iRemain_Num, 0), "库存数") << "the stock of the warehouse chosen";
    Screenshot(w, "reservation");
    save();
    EXPECT_TRUE(Messages().contains("已被预留[6]，板蓝根颗粒 盒 最多只能预留[4]")) << Messages().join(" / ").toStdString();
    EXPECT_EQ(value("select count(*) from aHold where Hold_No<>'YL0' and Hold_No<>'YL9' and Hold_No<>'YL8'"), "0");
    go(iNum, 1);
    type("4");
    save();
    EXPECT_EQ(QueryRows("select Hold_Num,OutH_Num,Hold_State,Hold_Days,StorePos_ID from aHold where Hold_No=?", {QDate::currentDate().toString("yyMM") + "00001"}),
              QStringList{"4|0|N|3|1"});
    // The days are a spin field within 1 and the most the parameters allow.
    w->eHold_Days->setValue(9);
    EXPECT_EQ(w->eHold_Days->value(), 5);
}

// A modify counts the reservation's own rows out, and refuses less than was delivered.
TEST_F(ReservationWindow, AModifyKeepsItsOwnHoldAndNoLessThanWasDelivered) {
    otherHold("YL1", 10, "G", 3);
    auto* w = new TaHold_F;
    w_.reset(w);
    ASSERT_TRUE(w->LoadPresale('E', "YL1"));
    w->show();
    EXPECT_EQ(at(iDelivered, 1), "3");
    save();
    EXPECT_FALSE(w->isVisible()) << "unchanged, it saves: its own rows hold nothing against it";
    EXPECT_EQ(value("select Hold_State from aHold where Hold_No='YL1'"), "N") << "no sale names it";

    auto* again = new TaHold_F;
    w_.reset(again);
    ASSERT_TRUE(again->LoadPresale('E', "YL1"));
    again->show();
    go(iNum, 1);
    type("2");
    save();
    EXPECT_TRUE(Messages().contains("预留数量不能小于已出库数量！"));
    EXPECT_EQ(value("select Hold_Num from aHold where Hold_No='YL1'"), "10");
}

// Two stations reserve the last units at once: the second waits for the first and is then
// refused with what the first reserved.
TEST_F(ReservationWindow, TwoStationsCannotReserveTheSameLastUnits) {
    otherHold("YL0", 6);
    const QString path = t.home() + "Data/orvomedi.fdb";
    auto a = std::make_unique<SqlTransaction>();
    const QString first = InsertPresale(*a, holdHead(kUnit), {holdLine(4)});
    auto b = std::async(std::launch::async, ReserveOnSecondConnection, path, 4.0);
    a->Commit();
    EXPECT_EQ(b.get(), "板蓝根颗粒 盒 库中剩余已被全部预留！");
    EXPECT_EQ(QueryRows("select Hold_No,Hold_Num from aHold where Hold_No<>'YL0'"), QStringList{first + "|4"});
}
