// The vehicle order window driven by its buttons and keys: the month's next number, the total,
// the receivable written, changed and removed with the order, the ID number's lengths, and the
// query over the unit's orders.
#include "repair/vehicle_order_query.h"
#include "repair/vehicle_order_window.h"

#include "common/result_grid.h"
#include "tests/repair/repair_shop.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Each test opens a window on seeded orders, enters an order through fill, saves with F5 and then
// reads the tables back, so a result counts only once it is in the database. The query test uses
// the seeded rows alone.
class VehicleOrder : public RepairShop {
protected:
    // The seeds are traps for the numbering. The next number expected is 2504-004, from 2504-003
    // of unit 1; counting March's order would lead to 010 and counting unit 2's to 021.
    VehicleOrder() {
        for (const auto& [no, date] : {std::pair{"2504-003", "2025-04-01"}, {"2503-009", "2025-03-01"}})
            SqlExec(MainDatabase(), "insert into bCarPre (ComUnit_ID, CarPre_No, CarPre_Date) values ('1', ?, ?)", {QLatin1String(no), QLatin1String(date)});
        SqlExec(MainDatabase(), "insert into bCarPre (ComUnit_ID, CarPre_No, CarPre_Date) values ('2', '2504-020', '2025-04-01')");
    }
    // Starts a new order and fills it without saving, so the caller still presses F5. The amounts
    // give 2 * 50000 + 500 = 100500.
    void fill(TCarPre_F& w, const QString& buyer, const QString& idNo) {
        QTest::mouseClick(w.btnAdd, Qt::LeftButton);
        QLineEdit* name = w.Edit("eBuy_Name");
        name->setFocus();
        type(name, buyer);
        for (const auto& [field, text] : {std::pair{"ePrePay_Amt", "5000"}, {"ePre_Num", "2"}, {"eUnitPrice", "50000"}, {"ePlate_Fee", "500"}}) {
            QLineEdit* e = w.Edit(QLatin1String(field));
            // Typing adds to what a field already holds, so any preset value has to go first.
            e->clear();
            e->setFocus();
            type(e, QLatin1String(text));
        }
        w.Edit("eIDNo")->setText(idNo);
        // Left empty so that the saved order can be checked for a null pick date.
        w.Edit("ePick_Date")->clear();
        w.Edit("eCar_Type")->setText(QStringLiteral("CRV"));
    }
};
}  // namespace

TEST_F(VehicleOrder, ANewOrderTakesTheMonthsNextNumberAndBooksItsReceivable) {
    TCarPre_F w;
    w.show();
    // The apostrophe in the name would break any SQL text it was pasted into unescaped. The
    // 18-digit ID number covers the longer accepted length.
    fill(w, QStringLiteral("周八'先生"), QStringLiteral("320102199001011234"));
    EXPECT_EQ(w.Text("eAll_Amt"), QStringLiteral("100500.00"));   // the deposit takes no part
    EXPECT_EQ(w.Text("eCom_Name"), QStringLiteral("顺达汽修"));
    key(w.Edit("eTel"), Qt::Key_F5);
    ASSERT_EQ(w.PrintNo, QStringLiteral("2504-004")) << Messages().join('|').toStdString();
    EXPECT_TRUE(w.btnPrint->isEnabled());
    EXPECT_EQ(w.ActionCode, '0');
    EXPECT_EQ(value("select Buy_Name || '|' || cast(All_Amt as integer) || '|' || coalesce(Pick_Date, 'none') from V_bCarPre where CarPre_No='2504-004' and ComUnit_ID='1'"),
              QStringLiteral("周八'先生|100500|none"));
    // The receivable names its debtor by client ID, so saving must leave a client with the buyer's
    // name.
    const QString client = value("select Client_ID from aClient where Client_Name=?", {QStringLiteral("周八'先生")});
    EXPECT_FALSE(client.isEmpty());
    // The whole price is due and the deposit counts as already received: 100500 against 5000.
    EXPECT_EQ(value("select Get_ComName || '|' || cast(sGet_Amt as integer) || '|' || cast(sReal_Amt as integer) || '|' || GetRemark from aShouldGet where OutListNo='2504-004'"),
              client + QStringLiteral("|100500|5000|车辆订购"));
    Shot(&w, "vehicle_order");
}

TEST_F(VehicleOrder, AnIdNumberOfAnotherLengthIsRefused) {
    const struct {
        const char* id;
        bool saved;
    } cases[] = {{"1234567890123456", false}, {"123456789012345", true}, {"", true}};
    for (const auto& c : cases) {
        // A refusal left over from the previous case would otherwise be taken for this one's.
        t.dialogs.shown.clear();
        TCarPre_F w;
        w.show();
        fill(w, QStringLiteral("吴九"), QLatin1String(c.id));
        key(w.Edit("eTel"), Qt::Key_F5);
        // The message and the save must exclude each other: 16 digits bring the message and no
        // save, 15 digits or none the reverse.
        EXPECT_EQ(Messages().contains(QStringLiteral("身份证号只能15位或18位！")), !c.saved) << c.id;
        EXPECT_EQ(w.ActionCode == '0', c.saved) << c.id;
    }
}

TEST_F(VehicleOrder, ChangingRewritesTheReceivableAndDeletingRemovesIt) {
    TCarPre_F w;
    w.show();
    fill(w, QStringLiteral("郑十"), QString());
    key(w.Edit("eTel"), Qt::Key_F5);
    ASSERT_EQ(w.PrintNo, QStringLiteral("2504-004"));
    // The row to pick is set up before the click that needs it.
    PickRow(QStringLiteral("2504-004"));
    QTest::mouseClick(w.btnModify, Qt::LeftButton);
    ASSERT_EQ(w.ActionCode, 'E');
    EXPECT_EQ(w.Text("eCarPre_No"), QStringLiteral("2504-004"));
    // One car instead of two: 1 * 50000 + 500 = 50500, expected in both the order and its
    // receivable.
    w.Edit("ePre_Num")->setText(QStringLiteral("1"));
    key(w.Edit("eTel"), Qt::Key_F5);
    EXPECT_EQ(value("select sGet_Amt from aShouldGet where OutListNo='2504-004'"), QStringLiteral("50500"));
    EXPECT_EQ(value("select All_Amt from bCarPre where CarPre_No='2504-004' and ComUnit_ID='1'"), QStringLiteral("50500"));
    PickRow(QStringLiteral("2504-004"));
    QTest::mouseClick(w.btnDel, Qt::LeftButton);
    // btnDel only chooses the order; btnOK deletes it after a question, so the answer must be
    // waiting before that click.
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    EXPECT_EQ(value("select count(*) from bCarPre where CarPre_No='2504-004'"), QStringLiteral("0"));
    EXPECT_EQ(value("select count(*) from aShouldGet where OutListNo='2504-004'"), QStringLiteral("0"));
}

TEST_F(VehicleOrder, TheQueryListsTheUnitsOrdersAndPrintsOnlyWithRows) {
    TCarPreQry_F q;
    q.show();
    EXPECT_FALSE(q.btnPrint->isEnabled());
    q.cbDate->setChecked(true);
    // The begin date shuts out 2503-009, and the unit shuts out 2504-020 although it is dated in
    // April.
    q.eBeginDate->setDate(QDate(2025, 4, 1));
    q.bAppend->click();
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 1);   // 2504-003: April's, of this unit
    EXPECT_TRUE(q.btnPrint->isEnabled());
    // Viewing all records lifts the date condition but not the unit's, which brings 2503-009 back.
    q.dxDBGrid1->NViewAllRec->trigger();
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 2) << "every order of the unit, none of another unit";
}
