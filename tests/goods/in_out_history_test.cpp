/*
 * Drives the goods in/out history popup against a seeded database and checks which columns and
 * rows it shows and when its two lists reload. The fixture writes three stock-in rows and two
 * stock-out rows, then its open() queues a handler, starts the modal popup and runs the test's
 * checks while the popup is up. Rights and parameters live in the globals CurOperator and SysPara,
 * so a test changes them before calling open().
 */
#include "core/sql_exec.h"
#include "goods/in_out_history.h"

#include "common/result_grid.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_card.h"
#include "tests/common/picker_tables.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"
#include "goods/goods_services.h"

#include <QMenu>

namespace {
// Goods A'1 with stock-in rows entered by two operators and two out rows.
class InOutHistory : public RecordWindowTest {
protected:
    // The material code and name both hold an apostrophe, so any statement that pastes them in
    // unescaped would break. The type rows come first because the material refers to them by code.
    InOutHistory() {
        SysPara.ViewBatch_No = QStringLiteral("Y");
        CurOperator.P1 = CurOperator.P2 = true;
        QSqlDatabase db = MainDatabase();
        ExecBound("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('01','西药')");
        ExecBound("insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) "
                         "values('01','-','01','片剂')");
        InsertRow(db, "aMaterial", {{"Material_ID", "A'1"}, {"Material_Name", "维C'片"}, {"Use_Flag", "Y"},
                                    {"Material_BigType", "01"}, {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
        // Lists 1 and 3 belong to one operator and list 2 to another. The quantities taken in add
        // up to 10 + 5 + 2 = 17, and list 3 has given out all it took in, so a used-up batch is
        // present.
        const struct { int list; const char* man; double in, out; const char* batch; } ins[] = {
            {1, "张三", 10, 4, "B1"}, {2, "李四", 5, 0, "B2"}, {3, "张三", 2, 2, "B3"},
        };
        for (const auto& r : ins)
            InsertRow(db, "aAuditor", {{"ComUnit_ID", "1"}, {"List_No", r.list}, {"aOrder_ID", 1},
                                       {"InWare_No", QStringLiteral("I%1").arg(r.list)}, {"Material_ID", "A'1"},
                                       {"StorePos_ID", 1}, {"Batch_No", r.batch}, {"In_Num", r.in}, {"Out_Num", r.out},
                                       {"Unit_Price", 2.5}, {"Audit_State", "V"}, {"Input_Man", r.man},
                                       {"In_Date", "2024-01-05 09:00:00"}});
        for (int order : {1, 2})
            InsertRow(db, "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "O1"}, {"Order_ID", order}, {"RowNo", order},
                                       {"Material_ID", "A'1"}, {"OStorePos_ID", 1}, {"Batch_No", "B1"}, {"PerOut_Num", 2},
                                       {"Unit_Price", 5.0}, {"outList_No", 1}, {"OutInWare_No", "I1"}, {"Input_Man", "张三"},
                                       {"PerOut_Date", "2024-01-20 18:00:00"}, {"Audit_State", "V"}});
    }
    // SysPara outlives the test, so its flags go back to their defaults for the next one.
    ~InOutHistory() override { SysPara = TSysPara(); }

    // Opens the history and hands the popup to `look` while it is shown.
    void open(const std::function<void(TPopInOutHis_F*)>& look) {
        // Stays false if the popup never appears or is of another type; without this flag the
        // checks in `look` could be skipped unnoticed.
        bool seen = false;
        // Must be set before ShowInOutHistory, which runs the popup modally, so nothing after that
        // call executes until the popup closes. A fatal assertion inside `look` only leaves
        // `look`, and the form is still closed.
        OnModal([&](QWidget* w) {
            auto* form = qobject_cast<TPopInOutHis_F*>(w);
            ASSERT_NE(form, nullptr);
            seen = true;
            look(form);
            form->close();
        });
        ShowInOutHistory("A'1", "维C'片", QString());
        EXPECT_TRUE(seen);
    }
    // A field missing from the model counts as not shown, so a false result alone doesn't tell a
    // hidden column from an absent one.
    static bool shown(TResultGrid* g, const char* field) {
        const int c = g->Model()->FieldIndex(QLatin1String(field));
        return c >= 0 && !g->isColumnHidden(c);
    }
};
}  // namespace

TEST_F(InOutHistory, ColumnsFollowTheRightsAndParametersEvenAfterShowingAll) {
    SysPara.ViewBatch_No = "N";
    CurOperator.P1 = false;
    open([](TPopInOutHis_F* f) {
        EXPECT_EQ(f->dxDBGrid1->RecordCount(), 3);
        EXPECT_EQ(f->dxDBGrid2->RecordCount(), 2);
        // Showing all columns must not bring back what the price right or the batch parameter took
        // away, so the checks come after this call.
        for (TResultGrid* g : {f->dxDBGrid1, f->dxDBGrid2}) g->ShowAllColumns();
        for (const char* c : {"Unit_Price", "In_Amt", "Remain_Amt", "Batch_No"}) EXPECT_FALSE(shown(f->dxDBGrid1, c)) << c;
        EXPECT_FALSE(shown(f->dxDBGrid2, "Batch_No"));
        EXPECT_TRUE(shown(f->dxDBGrid1, "In_Num"));
        // The selling price stays visible on the out list: P1 is off, but P2 is still on from the
        // fixture.
        EXPECT_TRUE(shown(f->dxDBGrid2, "Out_UnitPrice"));
        Shot(f, "in_out_history");
    });
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

TEST_F(InOutHistory, AnOperatorRestrictedToOwnEntriesSeesOnlyOwnStockInRows) {
    // The operator name is set after the login so that it matches Input_Man of lists 1 and 3,
    // which leaves two of the three rows.
    LogInAs("CLERK", "G1", {"CI", "CJ"});
    CurOperator.OperatorName = "张三";
    CurOperator.VT = true;
    open([](TPopInOutHis_F* f) {
        const TResultModel* m = f->dxDBGrid1->Model();
        ASSERT_EQ(m->rowCount(), 2);
        for (int r = 0; r < m->rowCount(); ++r) EXPECT_EQ(m->RawText(r, m->FieldIndex("Input_Man")).trimmed(), "张三");
        // A used-up batch stands out in red.
        const int remain = m->FieldIndex("Remain_Num");
        // Compares both ways: a foreground colour must be present exactly when nothing remains.
        // List 1 took in 10 and gave out 4, list 3 took in 2 and gave out 2, so both outcomes
        // occur.
        for (int r = 0; r < m->rowCount(); ++r)
            EXPECT_EQ(m->data(m->index(r, remain), Qt::ForegroundRole).isValid(), m->Value(r, remain).toDouble() <= 0) << r;
    });
}

TEST_F(InOutHistory, GoodsInformationRefreshesBothListsWhenTheCardSaved) {
    open([this](TPopInOutHis_F* f) {
        f->dxDBGrid1->setCurrentIndex(f->dxDBGrid1->Model()->index(0, 0));
        // Changed behind the popup's back, so the sum tells whether the list was read again: 17
        // while stale, 20 + 5 + 2 = 27 once reloaded.
        ExecBound("update aAuditor set In_Num=20 where List_No=1");
        // Closed without saving: the lists stay as they were.
        t.dialogs.answers = {IDNO};
        OnModal([](QWidget* w) { ASSERT_NE(qobject_cast<TWareHouseIn_F*>(w), nullptr); w->close(); });
        f->EditGoods(f->dxDBGrid1);
        EXPECT_EQ(f->dxDBGrid1->Model()->Sum(f->dxDBGrid1->Model()->FieldIndex("In_Num")), 17);
        // Saved: both read again.
        OnModal([this](QWidget* w) {
            auto* card = qobject_cast<TWareHouseIn_F*>(w);
            ASSERT_NE(card, nullptr);
            card->Edit("eMaterial_Pattern")->setText("100片");
            QTest::keyClick(card, Qt::Key_F5);
            // A successful save closes the card. If it is still open, the test records the
            // messages and dismisses it with IDNO, since the modal call could not return
            // otherwise.
            if (!card->isVisible()) return;
            ADD_FAILURE() << "the card kept: " << Messages().join('|').toStdString();
            t.dialogs.answers = {IDNO};
            card->close();
        });
        f->EditGoods(f->dxDBGrid1);
        EXPECT_EQ(f->dxDBGrid1->Model()->Sum(f->dxDBGrid1->Model()->FieldIndex("In_Num")), 27);
        EXPECT_EQ(f->dxDBGrid1->Menu()->actions().first()->text(), "库存数量");
    });
    // The doubled quote is SQL escaping for A'1; the row found proves the card saved under the
    // right code.
    EXPECT_EQ(value("select Material_Pattern from aMaterial where Material_ID='A''1'"), "100片");
}
