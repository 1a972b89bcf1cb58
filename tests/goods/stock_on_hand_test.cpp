/*
 * Drives the stock query window against a small set of batches and checks its conditions, its four
 * pages, its repair tools and its footer totals. The fixture inserts the rows, sets the options
 * and opens the form; tests that change options afterwards mostly build the form again. Conditions
 * are entered through the form's own controls, and results are read from the active page's grid
 * model. Tools that open a dialog need their answer prepared before the action is triggered,
 * because the trigger does not return until the dialog closes.
 */
#include "core/sql_exec.h"
#include "goods/stock_on_hand.h"

#include "common/message_dialogs.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "shell/main_window.h"
#include "core/sys_para.h"
#include "tests/common/picker_tables.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Goods G1 in three warehouses of unit 1 (the one in 二号库 not audited) and in unit 2, with
// out rows behind the first batch.
class StockOnHand : public RecordWindowTest {
protected:
    StockOnHand() {
        QSqlDatabase db = MainDatabase();
        const struct { const char* unit; int id; const char* name; } stores[] = {
            {"1", 1, "一号库"}, {"1", 2, "二号库"}, {"1", 3, "三号库"}, {"2", 1, "一号库"}};
        for (const auto& s : stores)
            InsertRow(db, "aStorePos", {{"ComUnit_ID", s.unit}, {"StorePos_ID", s.id}, {"StorePos_Name", s.name}});
        InsertRow(db, "aMaterial", {{"Material_ID", "G1"}, {"Material_Name", "板蓝根"}, {"Use_Flag", "Y"},
                                    {"Material_BigType", "01"}, {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
        // What remains is in less out: 7, 5 and 3 in unit 1 and 2 in unit 2. The tests below build
        // on these figures.
        const struct { const char* unit; int list; int store; const char* batch; double in, out; const char* state; } rows[] = {
            {"1", 1, 1, "B1", 10, 3, "V"}, {"1", 2, 2, "B2", 5, 0, "I"}, {"1", 3, 3, "B3", 4, 1, "V"}, {"2", 1, 1, "B1", 9, 7, "V"}};
        for (const auto& r : rows)
            InsertRow(db, "aAuditor", {{"ComUnit_ID", r.unit}, {"List_No", r.list}, {"aOrder_ID", 1},
                                       {"InWare_No", QStringLiteral("I%1").arg(r.list)}, {"Material_ID", "G1"},
                                       {"StorePos_ID", r.store}, {"Batch_No", r.batch}, {"In_Num", r.in}, {"Out_Num", r.out},
                                       {"Unit_Price", 2.0}, {"Audit_State", r.state}, {"iBillType_ID", 1},
                                       {"In_Date", "2024-01-05 09:00:00"}});
        // The two rows give 2 and 1, matching the 3 out of the first batch. The third batch has 1
        // out with no row behind it, a mismatch the automatic check has to level.
        for (int order : {1, 2})
            InsertRow(db, "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "O1"}, {"Order_ID", order}, {"RowNo", order},
                                       {"Material_ID", "G1"}, {"OStorePos_ID", 1}, {"Batch_No", "B1"},
                                       {"PerOut_Num", order == 1 ? 2 : 1}, {"outList_No", 1}, {"OutInWare_No", "I1"},
                                       {"PerOut_Date", "2024-01-20 18:00:00"}, {"Audit_State", "V"}});
        // Set before the form is built, so that the option is in place when its columns are set
        // up.
        SysPara.ViewBatch_No = "Y";
        form = std::make_unique<TQryHaveNum_F>();
        form->show();
        // Keyboard focus needs an active window, and the shortcut test sends its keys to the grid.
        QApplication::setActiveWindow(form.get());
    }
    // SysPara is global, so it goes back to its defaults here; otherwise one test's options would
    // carry over into the next.
    ~StockOnHand() override { SysPara = TSysPara(); }

    // Enters one condition as an operator would. The relation text must match the combo's item
    // exactly, including the spaces around 或.
    void condition(const QString& label, const QString& value, const char* relation = "并且") {
        form->eField->setCurrentIndex(form->eField->findText(label));
        // Changing the index in code does not emit the combo's activated signal, so the handler is
        // called directly to prepare the value field.
        form->eFieldClick();
        // The chosen field decides whether the code picker or the plain text box takes the value.
        // isVisibleTo also works while the form itself is not shown, which the totals test needs.
        if (form->pCode_Name->isVisibleTo(form.get())) form->pCode_Name->setText(value);
        else form->eString->setText(value);
        form->eRelation->setCurrentIndex(form->eRelation->findText(QString::fromUtf8(relation)));
        form->AddCondition();
    }
    // Loads the remaining rows first, so a page read in parts is compared whole. The values are
    // sorted because row order is not under test; duplicates stay, one entry for each row.
    QStringList column(const char* field) {
        TResultModel* m = form->ActiveGrid()->Model();
        m->FetchAll();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->RawText(r, m->FieldIndex(field)).trimmed();
        out.sort();
        return out;
    }
    std::unique_ptr<TQryHaveNum_F> form;
};
}  // namespace

TEST_F(StockOnHand, OrConditionsFormOneGroupAndPagesKeepOnlyTheirFields) {
    condition("仓库", "一号库");
    condition("仓库", "三号库", " 或 ");
    // The second condition joins the bracket of the first instead of adding an entry. Kept apart,
    // the OR would also loosen the other restrictions of the query.
    ASSERT_EQ(form->eSql->count(), 1);
    EXPECT_EQ(form->SqlParts.size(), 1);
    EXPECT_EQ(form->eSql->item(0)->text(), "并且 (仓库  = '一号库' 或  (仓库  = '三号库'))");
    EXPECT_EQ(form->SqlParts[0].sql.count(" or ("), 1);
    form->bAppend->click();
    EXPECT_EQ(column("StorePos_Name"), QStringList({"一号库", "三号库"}));

    // A batch condition on the detail page goes when the summary page has no batch.
    form->PageControl1->setCurrentIndex(1);
    condition("批号", "B");
    form->RunQuery();
    // The value B matches both B1 and B3, so a part of the number is enough. B2 is kept out by the
    // warehouse condition, which is still in force after the page change.
    EXPECT_EQ(column("Batch_No"), QStringList({"B1", "B3"}));
    form->PageControl1->setCurrentIndex(0);
    EXPECT_EQ(form->eSql->count(), 1);
    EXPECT_EQ(form->eField->findText("批号"), -1);
    Shot(form.get(), "stock_on_hand");
}

TEST_F(StockOnHand, UnauditedBatchesDisappearFromEveryPageWhenStockInNeedsAudit) {
    for (const char* needAudit : {"N", "Y"}) {
        SysPara.Need_InAudit = needAudit;
        for (int page = 0; page < 4; ++page) {
            form->PageControl1->setCurrentIndex(page);
            ASSERT_TRUE(form->RunQuery()) << page;
            const QStringList stores = column("StorePos_Name");
            // Wrapping N in a QByteArray compares the characters; two plain char pointers would
            // compare addresses.
            EXPECT_EQ(stores.contains("二号库"), needAudit == QByteArray("N")) << page << needAudit;
            EXPECT_TRUE(stores.contains("一号库")) << page;
            // 显示所有记录 keeps the unit and the audit restriction.
            form->ActiveGrid()->ShowAllRecords();
            EXPECT_EQ(column("StorePos_Name"), stores) << page << needAudit;
        }
    }
}

TEST_F(StockOnHand, AutoCheckLevelsTheUnitsBatchesWithTheirOutRowsAndNeedsItsRight) {
    // Removes the out row of 1, leaving 2 behind a batch whose counter still says 3.
    ExecBound("delete from aOutMemo where Order_ID=2");   // batch B1 now gave 2
    LogInAs("CLERK", "G1", {"EC"});
    form->NAutoCheck->trigger();
    EXPECT_EQ(Messages(), QStringList{"权限不够，请与超级管理员联系！"});
    // Still 3: the refusal must come before anything is written.
    EXPECT_EQ(value("select Out_Num from aAuditor where ComUnit_ID='1' and List_No=1").toDouble(), 3);

    LogInAs("CLERK", "G1", {"EC", "XH"});
    // The message list accumulates, so the refusal is cleared before the next comparison. The Yes
    // is queued ahead of the trigger because the question appears during it.
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    form->NAutoCheck->trigger();
    EXPECT_EQ(Messages(), QStringList({"确实要自动校验库存吗？\r\n注：此操作将使 入库表的累计出库总数＝出库表的实际出库总数",
                                       "校验成功！请重新查看库存数量是否正确？"}));
    // The first batch drops to the 2 of its remaining row, and the third from 1 to 0 because no
    // row stands behind it. Unit 2 has no out rows either but keeps its 7, which shows that the
    // check stays within the current unit.
    const struct { const char* unit; int list; double out; } expected[] = {
        {"1", 1, 2}, {"1", 2, 0}, {"1", 3, 0}, {"2", 1, 7}};
    for (const auto& e : expected)
        EXPECT_EQ(value("select Out_Num from aAuditor where ComUnit_ID=? and List_No=?", {e.unit, e.list}).toDouble(), e.out)
            << e.unit << "/" << e.list;
}

namespace {
// The fields the repair tools may change, compared as a whole so that a tool that alters the wrong
// one is noticed.
struct BatchState {
    QString validDate, supplier;
    double outNum;
    bool operator==(const BatchState&) const = default;
};
// Declared in the type's own namespace so that GoogleTest finds it and prints readable values on a
// failure.
std::ostream& operator<<(std::ostream& os, const BatchState& b) {
    return os << b.validDate.toStdString() << "/" << b.supplier.toStdString() << "/" << b.outNum;
}
}  // namespace

// Every repair tool: refused without "XH" and nothing changed; with it only the current unit's
// batches change, a row without a value taking its sibling's of the same goods and batch number.
TEST_F(StockOnHand, RepairToolsNeedTheirRightAndTouchOnlyTheCurrentUnit) {
    QSqlDatabase db = MainDatabase();
    // Both units get a batch 9 with the goods and batch number of batch 1 but no validity date or
    // supplier. It is the row the tools should fill in unit 1 and leave empty in unit 2.
    for (const char* unit : {"1", "2"})
        InsertRow(db, "aAuditor", {{"ComUnit_ID", unit}, {"List_No", 9}, {"aOrder_ID", 1}, {"InWare_No", "I9"},
                                   {"Material_ID", "G1"}, {"StorePos_ID", 1}, {"Batch_No", "B1"}, {"In_Num", 1.0},
                                   {"Out_Num", 0.0}, {"Unit_Price", 2.0}, {"Audit_State", "V"}, {"iBillType_ID", 1},
                                   {"In_Date", "2024-02-05 09:00:00"}, {"Valid_Date", ""}, {"Supplier_Com", ""}});
    // Has no unit filter on purpose: unit 2 also gets a sibling with values, so a tool that
    // ignored the unit would fill that unit's batch 9 and be caught.
    ExecBound("update aAuditor set Valid_Date=?, Supplier_Com=? where List_No=1", {"20250101", "S1"});
    // Opens a new transaction for each read, so it sees what the tool has committed by then.
    auto state = [](const char* unit, int list) {
        SqlTransaction tx;
        QSqlQuery q = tx.Exec("select Valid_Date, Supplier_Com, Out_Num from aAuditor where ComUnit_ID=? and List_No=?",
                                            {unit, list});
        q.next();
        return BatchState{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toDouble()};
    };
    const BatchState before9{"", "", 0}, before1{"20250101", "S1", 3};
    form->PageControl1->setCurrentIndex(2);
    ASSERT_TRUE(form->RunQuery());
    TResultGrid* g = form->ActiveGrid();
    // Focuses the row with this List_No among the loaded rows; if none matches, the focus stays
    // where it was.
    auto focusList = [&](const char* list) {
        TResultModel* m = g->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, m->FieldIndex("List_No")) == list) g->setCurrentIndex(m->index(r, 0));
    };
    // Prepares the answer to the quantity box, so it has to run before the trigger. The box must
    // offer the current count of 3, which is why each case puts Out_Num back to 3.
    auto typeOutNum = [](const char* text) {
        OnModal([text](QWidget* w) {
            auto* box = qobject_cast<TmyInputQuery_F*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->eInput->text(), "3");
            box->eInput->setText(text);
            QTest::keyClick(box->eInput, Qt::Key_Return);
        });
    };

    // The first two tools leave batch 1 alone and copy one value each to batch 9: the date without
    // the supplier, then the supplier without the date. The adjustment rejects 4x with a message
    // and changes nothing, while 4 is stored without any message.
    const struct {
        const char* tool;
        QAction* action;
        BatchState after1, after9;
        std::function<void()> answer;
        QStringList messages;
    } cases[] = {
        {"更新有效期", form->NUpdateValid, before1, {"20250101", "", 0}, {}, {"更新完毕"}},
        {"更新供应商", form->NUpdateSupply, before1, {"", "S1", 0}, {}, {"更新完毕"}},
        {"调整累计出库数量 不是数字", form->NAdjustOutNum, before1, before9, [&] { typeOutNum("4x"); }, {"请输入正确的数字"}},
        {"调整累计出库数量", form->NAdjustOutNum, {"20250101", "S1", 4}, before9, [&] { typeOutNum("4"); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // Undoes what the previous case wrote, in both units, so the cases do not depend on their
        // order.
        ExecBound("update aAuditor set Valid_Date='', Supplier_Com='' where List_No=9");
        ExecBound("update aAuditor set Out_Num=3 where List_No=1 and ComUnit_ID='1'");
        t.dialogs.shown.clear();
        LogInAs("CLERK", "G1", {"EC"});
        focusList("1");
        // No answer is prepared here, so the refusal has to come before any input box opens.
        c.action->trigger();
        EXPECT_EQ(Messages(), QStringList{"权限不够，请与超级管理员联系！"});
        EXPECT_EQ(state("1", 1), before1);
        EXPECT_EQ(state("1", 9), before9);

        LogInAs("CLERK", "G1", {"EC", "XH"});
        t.dialogs.shown.clear();
        // Focused again because the tools act on the current row and the adjustment takes its
        // value from it.
        focusList("1");
        if (c.answer) c.answer();
        c.action->trigger();
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(state("1", 1), c.after1);
        EXPECT_EQ(state("1", 9), c.after9);
        // The other unit's batches stay as they were.
        EXPECT_EQ(state("2", 1), (BatchState{"20250101", "S1", 7}));
        EXPECT_EQ(state("2", 9), before9);
    }
    // The adjusted row is shown again and stays focused.
    EXPECT_EQ(g->Model()->RawText(g->currentIndex().row(), g->Model()->FieldIndex("List_No")), "1");
    EXPECT_EQ(g->Model()->RawText(g->currentIndex().row(), g->Model()->FieldIndex("Out_Num")).toDouble(), 4);
}

// Ctrl+D hides the page's stock-in and stock amounts and brings them back, never a column the
// rights hide; 关联 belongs to the stock-in records page; 帮助 explains the reserved prices there.
TEST_F(StockOnHand, HiddenPricesLinkAndHelpFollowThePage) {
    SysPara.ViewPreRetailPrice = "Y";
    SysPara.GoodsTitle = "药品";
    CurOperator.P1 = true;
    // Built again because the options above were set after the fixture had opened its form.
    form = std::make_unique<TQryHaveNum_F>();
    form->show();
    QApplication::setActiveWindow(form.get());
    form->ApplyColumnOptions();
    ASSERT_TRUE(form->RunQuery());
    TResultGrid* g = form->ActiveGrid();
    auto hidden = [&](const char* field) { return g->isColumnHidden(g->Model()->FieldIndex(field)); };
    // Establishes that the amount is visible to begin with, so the second key press has something
    // to bring back.
    EXPECT_FALSE(hidden("Remain_Amt"));
    g->setFocus();
    QTest::keyClick(g, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(form->NHidePrice->isChecked());
    for (const char* f : {"In_Amt", "InTax_Amt", "Remain_Amt"}) EXPECT_TRUE(hidden(f)) << f;
    // Quantities are not prices and must stay visible.
    EXPECT_FALSE(hidden("Remain_Num"));
    Shot(form.get(), "stock_on_hand_hidden_prices");
    QTest::keyClick(g, Qt::Key_D, Qt::ControlModifier);
    for (const char* f : {"In_Amt", "InTax_Amt", "Remain_Amt"}) EXPECT_FALSE(hidden(f)) << f;

    for (int page = 0; page < 4; ++page) {
        form->PageControl1->setCurrentIndex(page);
        EXPECT_EQ(form->NLink->menuAction()->isVisible(), page == 2) << page;
        EXPECT_EQ(form->NAdjustOutNum->isVisible(), page == 2) << page;
        t.dialogs.shown.clear();
        form->btnHelp->click();
        // Must hold before the texts below are read by index, since an empty list has no first
        // message.
        ASSERT_EQ(Messages().size(), 1);
        EXPECT_TRUE(Messages()[0].startsWith("默认零售价：药品字典中的零售价\n默认预售金额 ＝ 默认零售价×库存数量"))
            << page << Messages()[0].toStdString();
        // The reserved retail price is entered at stock-in, so the help mentions it just on the
        // stock-in records page, index 2. The reserved wholesale price is expected on no page, as
        // only the retail option was set.
        EXPECT_EQ(Messages()[0].contains("预定零售价：入库时录入的预定零售价"), page == 2) << page;
        EXPECT_FALSE(Messages()[0].contains("预定批发价")) << page;
    }
}

// 同型号有库存的 lists the other goods of the same model that hold stock.
TEST_F(StockOnHand, SameModelPickerListsOtherGoodsInStock) {
    QSqlDatabase db = MainDatabase();
    // Gives G1 a model, without which there is nothing to match. Of the goods below, G2 shares it
    // and has 5 left, G3 shares it but has 0, and G4 has stock under another model.
    ExecBound("update aMaterial set Material_Pattern='10g' where Material_ID='G1'");
    const struct { const char* id; const char* name; const char* model; double in; } goods[] = {
        {"G2", "板蓝根冲剂", "10g", 5}, {"G3", "感冒灵", "10g", 0}, {"G4", "维C", "20g", 8}};
    // Numbers start at 21, clear of the fixture's batches.
    int list = 20;
    for (const auto& g : goods) {
        InsertRow(db, "aMaterial", {{"Material_ID", g.id}, {"Material_Name", g.name}, {"Material_Pattern", g.model}, {"Use_Flag", "Y"},
                                    {"Material_BigType", "01"}, {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
        InsertRow(db, "aAuditor", {{"ComUnit_ID", "1"}, {"List_No", ++list}, {"aOrder_ID", 1}, {"InWare_No", QStringLiteral("I%1").arg(list)},
                                   {"Material_ID", g.id}, {"StorePos_ID", 1}, {"In_Num", g.in}, {"Out_Num", 0.0},
                                   {"Unit_Price", 2.0}, {"Audit_State", "V"}, {"iBillType_ID", 1}, {"In_Date", "2024-01-05 09:00:00"}});
    }
    ASSERT_TRUE(form->RunQuery());
    TResultModel* rows = form->ActiveGrid()->Model();
    // All rows are loaded before the search, since the picker takes its model from the focused row
    // and G1 might not be in the part read so far.
    rows->FetchAll();
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->RawText(r, rows->FieldIndex("Material_ID")) == "G1") form->ActiveGrid()->setCurrentIndex(rows->index(r, 0));
    QStringList listed;
    // Reads the list while the picker is open and then rejects it, which lets the trigger below
    // return. G1 itself must not be listed.
    OnModal([&](QWidget* w) {
        auto* p = qobject_cast<TPopCode_F*>(w);
        ASSERT_NE(p, nullptr);
        TResultModel* m = p->DBGrid_Code->Model();
        m->FetchAll();
        for (int r = 0; r < m->rowCount(); ++r) listed << m->RawText(r, m->FieldIndex("Material_ID"));
        p->reject();
    });
    form->NPatternNum->trigger();
    EXPECT_EQ(listed, QStringList{"G2"});
}

// The summary page's amounts per warehouse and goods, and a page read in parts totals its
// footer over every row.
TEST_F(StockOnHand, SummaryAmountsAndFooterTotalsCoverEveryRow) {
    ExecBound("update aMaterial set Retail_Price=5, Job_Price=4 where Material_ID='G1'");
    InsertRow(MainDatabase(), "aAuditor", {{"ComUnit_ID", "1"}, {"List_No", 7}, {"aOrder_ID", 1}, {"InWare_No", "I7"},
                                           {"Material_ID", "G1"}, {"StorePos_ID", 1}, {"Batch_No", "B7"}, {"In_Num", 4.0},
                                           {"Out_Num", 0.0}, {"Unit_Price", 3.0}, {"Audit_State", "V"}, {"iBillType_ID", 1},
                                           {"In_Date", "2024-01-06 09:00:00"}});
    ASSERT_TRUE(form->RunQuery());
    TResultModel* m = form->dxDBGrid1->Model();
    int row = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->RawText(r, m->FieldIndex("StorePos_Name")) == "一号库") row = r;
    ASSERT_GE(row, 0);
    // Batches of 10 in / 3 out at 2.00 and 4 in at 3.00.
    const struct { const char* field; double value; } cases[] = {
        {"In_Num", 14}, {"Remain_Num", 11}, {"Out_Num", 3}, {"Remain_Amt", 26}, {"In_Amt", 32},
        {"PreSell_Amt", 55}, {"PreProfit_Amt", 29}, {"PreJob_Amt", 44}, {"JobProfit_Amt", 18},
    };
    // Remaining stock is 7 at 2.00 and 4 at 3.00, so 14 + 12 = 26; received is 20 + 12 = 32.
    // Retail gives 11 × 5 = 55 and a profit of 55 - 26 = 29; wholesale gives 11 × 4 = 44 and a
    // profit of 18.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(m->Value(row, m->FieldIndex(c.field)).toDouble(), c.value) << c.field;

    // Read two rows at a time: the footer waits for the whole page's count and sums.
    form->dxDBGrid1->SetFetchBatch(2);
    ASSERT_TRUE(form->RunQuery());
    ASSERT_FALSE(m->AllFetched());
    const int count = m->FieldIndex("Material_ID"), remain = m->FieldIndex("Remain_Num");
    EXPECT_TRUE(form->dxDBGrid1->TotalsPending());
    // Fetches the totals at once instead of waiting for them to arrive.
    form->dxDBGrid1->ReadTotals();
    EXPECT_EQ(form->dxDBGrid1->FooterText(count), "记录数：3");
    // One figure for each warehouse: 11 in the first after the added batch, then 5 and 3. Two
    // loaded rows alone could not give 19.
    EXPECT_EQ(form->dxDBGrid1->FooterText(remain).toDouble(), 11 + 5 + 3);
    EXPECT_EQ(form->dxDBGrid1->FooterText(m->FieldIndex("Retail_Price")), "") << "prices are not summed";
    // Once every row is loaded the footer must still say the same, whichever way it is computed.
    m->FetchAll();
    EXPECT_EQ(form->dxDBGrid1->FooterText(m->FieldIndex("Retail_Price")), "");
    EXPECT_EQ(form->dxDBGrid1->FooterText(count), "记录数：3");
}

namespace {
// Waits for a grid's whole totals, which come from a statement running beside the page's own.
void waitForTotals(TResultGrid* grid) {
    // Gives up after 30 seconds, so a lost result fails the test instead of hanging it. Events are
    // processed meanwhile, as the totals are delivered while the program keeps running.
    QElapsedTimer waited;
    waited.start();
    while (grid->TotalsPending() && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(grid->TotalsPending());
}
}  // namespace

// Every page's footer, read in parts, shows what the plain wrap of its query gives and what its
// rows sum to: over goods without a goods row, groups whose stock went to 0, unpriced batches,
// the unit, audit and disabled-goods restrictions and the operator's conditions.
TEST_F(StockOnHand, WholePageTotalsEqualThePlainWrapAndTheRowsOwnSums) {
    QSqlDatabase db = MainDatabase();
    ExecBound("update aMaterial set Retail_Price=5, Job_Price=4 where Material_ID='G1'");
    // Disabled goods, so the case that shows enabled goods only has something to leave out.
    InsertRow(db, "aMaterial", {{"Material_ID", "G2"}, {"Material_Name", "感冒灵"}, {"Use_Flag", "N"}, {"Retail_Price", 7.5},
                                {"Job_Price", 6.25}, {"Material_BigType", "01"}, {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
    // G2 in 一号库: priced and unpriced batches; in 三号库 a priced batch and an unpriced one
    // that cancel out to 0; G9 has batches but no goods row; unit 2 is not summed.
    const struct { const char* unit; int list; const char* goods; int store; double in, out; QVariant price; } rows[] = {
        {"1", 11, "G2", 1, 6, 1, 2.0}, {"1", 12, "G2", 1, 3, 0, QVariant()}, {"1", 13, "G2", 3, 2, 0, 2.0},
        {"1", 14, "G2", 3, 0, 2, QVariant()}, {"1", 15, "G9", 1, 7, 2, 1.5}, {"1", 16, "G9", 2, 4, 4, 3.0},
        {"2", 17, "G2", 1, 50, 0, 9.0},
    };
    // An empty QVariant stores a null price, which is different from a price of 0 when amounts are
    // summed.
    for (const auto& r : rows)
        InsertRow(db, "aAuditor", {{"ComUnit_ID", r.unit}, {"List_No", r.list}, {"aOrder_ID", 1},
                                   {"InWare_No", QStringLiteral("I%1").arg(r.list)}, {"Material_ID", r.goods},
                                   {"StorePos_ID", r.store}, {"Batch_No", "B9"}, {"In_Num", r.in}, {"Out_Num", r.out},
                                   {"Unit_Price", r.price}, {"UnitPrice_Tax", r.price}, {"Audit_State", "V"},
                                   {"iBillType_ID", 1}, {"In_Date", "2024-01-07 09:00:00"}});

    const struct { const char* needAudit; bool enabledOnly; const char* label; const char* value; } cases[] = {
        {"N", false, nullptr, nullptr},
        {"Y", false, nullptr, nullptr},
        {"N", true, nullptr, nullptr},
        {"N", false, "仓库", "一号库"},
        {"Y", false, "药品名称", "板蓝根"},
    };
    SysPara.GoodsTitle = "药品";
    for (const auto& c : cases) {
        SysPara.Need_InAudit = c.needAudit;
        // A new form for each case, so conditions from the previous one cannot remain and the
        // audit option is set first.
        form = std::make_unique<TQryHaveNum_F>();
        form->cbMateState->setChecked(c.enabledOnly);
        if (c.label) condition(c.label, c.value);
        // Confirms that the condition was accepted; a rejected one would make the case repeat the
        // unfiltered query unnoticed.
        ASSERT_EQ(form->eSql->count(), c.label ? 1 : 0) << c.label;
        for (int page = 0; page < 4; ++page) {
            const std::string where = std::to_string(page) + " " + c.needAudit + (c.enabledOnly ? " enabled" : "") +
                                      (c.label ? std::string(" ") + c.label : std::string());
            form->PageControl1->setCurrentIndex(page);
            TResultGrid* grid = form->ActiveGrid();
            // Each page has its own grid, so the part size is set again for each. Reading one row
            // at a time keeps the page incomplete, as the check below requires, and the footer
            // cannot simply add up loaded rows.
            grid->SetFetchBatch(1);
            ASSERT_TRUE(form->RunQuery()) << where;
            TResultModel* m = grid->Model();
            ASSERT_FALSE(m->AllFetched()) << where;
            waitForTotals(grid);
            // Three independent results are compared as text: the footer while the page is
            // incomplete, a count or sum wrapped around the whole query, and the footer after all
            // rows are loaded. Joining them by field name makes a failure show the column that
            // differs.
            QStringList shown, wrapped;
            for (int col = 0; col < m->columnCount(); ++col) {
                const QString field = m->FieldName(col);
                shown << field + '=' + grid->FooterText(col);
                if (field.compare("Material_ID", Qt::CaseInsensitive) == 0) {
                    // Uses the grid's current bound values, so the wrapped statement covers the
                    // same restrictions and conditions as the page.
                    const QVariant n = SqlValue(grid->WholeResultSql("count(*)"), grid->CurrentValues());
                    wrapped << field + QStringLiteral("=记录数：") + n.toString();
                } else if (grid->FooterText(col).isEmpty()) {
                    wrapped << field + '=';
                } else {
                    const QVariant sum = SqlValue(grid->WholeResultSql("sum(q." + field + ")"), grid->CurrentValues());
                    // The sum goes through the formatter that suits the column, money or quantity,
                    // because the footer holds formatted text.
                    wrapped << field + '=' + (m->IsMoneyColumn(col) ? FormatAmt(sum) : FormatQty(sum));
                }
            }
            EXPECT_EQ(shown.join(" | ").toStdString(), wrapped.join(" | ").toStdString()) << where;
            m->FetchAll();
            QStringList summed;
            // Includes the columns whose first footer was empty. The wrapped list takes those over
            // unchecked, so this comparison is the one that notices a total missing earlier.
            for (int col = 0; col < m->columnCount(); ++col) summed << m->FieldName(col) + '=' + grid->FooterText(col);
            EXPECT_EQ(shown.join(" | ").toStdString(), summed.join(" | ").toStdString()) << where;
        }
    }
}

// Totals asked for by a query that was run again before they came are never shown.
TEST_F(StockOnHand, WholeTotalsFollowTheLastQuery) {
    TResultGrid* grid = form->dxDBGrid1;
    grid->SetFetchBatch(1);
    const int count = grid->Model()->FieldIndex("Material_ID");
    ASSERT_TRUE(form->RunQuery());
    condition("仓库", "一号库");
    // Run again without waiting for the first query's totals. Those would say 3 rows, while the
    // warehouse condition leaves 1, so a late result from the first query would show in the
    // footer.
    ASSERT_TRUE(form->RunQuery());
    waitForTotals(grid);
    EXPECT_EQ(grid->FooterText(count), "记录数：1");
    // A reopen that reads every row at once totals its rows itself.
    grid->SetFetchBatch(0);
    ASSERT_TRUE(grid->OpenBase());
    EXPECT_FALSE(grid->TotalsPending());
    EXPECT_EQ(grid->FooterText(count), "记录数：3");
}

TEST_F(StockOnHand, TheMenuOpensItMaximisedWithItsRowsAndEachPageTitlesItsReport) {
    // Drops the fixture's form, so the window examined is the one the menu opens.
    form.reset();
    // The pointer is not kept here: the lines below reach the window through the global Main_F and
    // delete it at the end.
    new TMain_F;
    Main_F->resize(1024, 768);
    Main_F->show();
    // Operator and unit are set before the menu item runs, because the window queries as soon as
    // it opens and shows the current unit's stock.
    DBVarObj->LoadOperator(QStringLiteral("ADMIN"));
    DBVarObj->CurComUnitID = QStringLiteral("1");
    Main_F->Item(QStringLiteral("NEC"))->trigger();
    QMdiSubWindow* sub = Main_F->FindOpenForm(QStringLiteral("QryHaveNum_F"));
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    auto* q = qobject_cast<TQryHaveNum_F*>(sub->widget());
    ASSERT_NE(q, nullptr);
    // The unit's stock shows at once, before any 查询: G1 in its three warehouses.
    TResultModel* m = q->dxDBGrid1->Model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->RawText(0, m->FieldIndex(QStringLiteral("Material_ID"))).trimmed(), "G1");
    EXPECT_EQ(m->Text(0, m->FieldIndex(QStringLiteral("Use_Flag"))), "使用");   // the state's word, not its code
    const struct { TResultGrid* grid; const char* title; } pages[] = {
        {q->dxDBGrid1, "库存汇总表"}, {q->dxDBGrid2, "库存明细表"}, {q->dxDBGrid3, "库存表(按入库记录显示)"},
        {q->dxDBGrid4, "库存汇总表(按供应商)"}};
    // Each page has a grid of its own and therefore its own report title, checked without
    // switching pages.
    for (const auto& p : pages) EXPECT_EQ(p.grid->ReportTitleText(), QString::fromUtf8(p.title));
    Shot(Main_F, QStringLiteral("stock_query_opened"));
    delete Main_F;
}
