/*
 * Drives the parameter dialog with simulated clicks, keys and wheel turns, then compares the
 * stored rows, the loaded SysPara values and the messages shown. A test seeds rows with ParaSave,
 * loads them with LoadSysParams, builds the form with open(), works the controls, presses OK and
 * reads the database back. Seeding without a fresh load before open() would leave SysPara behind
 * the tables. Answers to questions are queued in the dialog recorder beforehand, and the
 * recorder's list of messages shows which check stopped a save. The untouched-form test at the end
 * sets up its own database for each series instead of using the fixture.
 */
#include "config/parameter_editor.h"

#include "config/parameter_keys.h"
#include "core/sql_transaction.h"

#include "common/secret_hash.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "tests/config/record_window_fixture.h"
#include "config/config_services.h"
#include "tests/support/wheel_turn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

namespace {
// A fresh database of a series with its parameters loaded, and the editor driven by mouse and keys.
class ParameterEditor : public ::testing::Test {
public:
    // The medicine series saves only with batch numbers on stock-in.
    explicit ParameterEditor(const QString& exe = "orvomedi") : t(exe) {
        // Seeded before the load, so SysPara already has Y when a test opens the form; a test that
        // wants the batch number refusal stores N and loads again.
        ParaSave("ViewBatch_No", "Y");
        LoadSysParams();
    }
    // A second call replaces the form, and the old one is destroyed only after the new one is
    // built. Pointers taken earlier from Box() or Field() dangle after that and must be fetched
    // again.
    void open() {
        form = std::make_unique<TsPara_F>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    // The click lands 4 pixels from the left edge at half height, on the box or radio mark itself.
    // The middle of a widget stretched wider than its caption can lie outside the area that Qt
    // accepts as a hit.
    void click(QAbstractButton* b) {
        PageTo(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    }
    // Shows the page a control stands on, as the user would before clicking it.
    void PageTo(QWidget* w) {
        // Only the outer tabs are turned, so a control on an inner page of PageControlPOS still
        // needs that page selected separately. A control that stands on no page leaves the current
        // one as it is.
        for (int i = 0; i < form->PageControl1->count(); ++i)
            if (form->PageControl1->widget(i)->isAncestorOf(w)) form->PageControl1->setCurrentIndex(i);
    }
    // click() works without the mouse and leaves the focus where it was, but does nothing if the
    // button is disabled.
    void ok() { form->btnOK->click(); }
    // Reads the table rather than SysPara, so a test can check the stored and the loaded value
    // apart from each other.
    static QString para(const QString& key) {
        return SqlValue("select Para_Name from sPaEx where Para_ID=?", {key});
    }
    // The list grows until dialogs.shown is cleared, so a test with several saves clears it in
    // between to see the messages of one save alone.
    QStringList Messages() const { return t.dialogs.texts(); }
    // Declared before form, so the form is destroyed first and the database outlives it.
    TestDatabase t;
    std::unique_ptr<TsPara_F> form;
};

// Runs the same fixture under the series in which the stock-in audit switch is visible; under the
// default series that box is hidden.
class ParameterEditorQuindle : public ParameterEditor {
protected:
    ParameterEditorQuindle() : ParameterEditor("quindle") {}
};
}  // namespace

// Allowing negative stock is asked once: a save that a later check stops does not ask again,
// while unticking the box and ticking it anew does.
TEST_F(ParameterEditor, AllowingNegativeStockIsAskedOnce) {
    const QString question = "确实要允许负库存吗？\r\n注：允许负库存时库存容易乱，建议慎用！！！";
    const QString batchNeeded = "入库时录入批号必须选中";
    ParaSave("ViewBatch_No", "N");
    LoadSysParams();
    open();
    QCheckBox* permit = form->Box("PermitOut");
    QCheckBox* batch = form->Box("ViewBatch_No");
    // Drops old messages and leftover answers before pressing OK, so the returned list belongs to
    // this one save.
    const auto save = [&](QList<int> answers) {
        t.dialogs.shown.clear();
        t.dialogs.answers = answers;
        ok();
        return Messages();
    };
    click(permit);
    ASSERT_TRUE(permit->isChecked());
    // The agreed question is followed by the batch number check, which stops the save because
    // ViewBatch_No was loaded as N.
    EXPECT_EQ(save({IDYES}), QStringList({question, batchNeeded}));
    // Ticked anew, the box is asked about anew.
    click(permit);
    click(permit);
    ASSERT_TRUE(permit->isChecked());
    // Answering No ends the save at the question, so the batch number message does not follow.
    EXPECT_EQ(save({IDNO}), QStringList{question});
    // One click leaves the box unticked although it was loaded as N, because the refused save had
    // ticked it. Unticking it brings the same refusal back for the next save.
    click(batch);
    ASSERT_FALSE(batch->isChecked());
    EXPECT_EQ(save({IDYES}), QStringList({question, batchNeeded}));
    EXPECT_NE(form->result(), QDialog::Accepted);
    // The last refusal ticked the batch box again, so this save goes through. No answer is queued,
    // and a repeated question would show up in the returned list.
    EXPECT_EQ(save({}), QStringList()) << "agreed once, not asked again";
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(para("PermitOut"), "Y");
}

TEST_F(ParameterEditor, StockOutByBatchHidesNegativeStockAndSavesItsTies) {
    ExecBound("delete from sPaEx where Para_ID='ListByBatNo'");   // an absent key is created
    LoadSysParams();
    open();
    QCheckBox* permit = form->Box("PermitOut");
    click(permit);
    ASSERT_TRUE(permit->isChecked());
    EXPECT_FALSE(form->Box("HideOutStockWarn")->isHidden());
    // Chosen first, so that finding rbStadard checked afterwards proves that rbBatchOut moved the
    // choice.
    click(form->rbMini);
    click(form->rbBatchOut);
    EXPECT_TRUE(permit->isHidden());
    EXPECT_TRUE(form->Box("HideOutStockWarn")->isHidden());
    EXPECT_TRUE(form->rbStadard->isChecked());
    EXPECT_TRUE(form->Box("ListByBatNo")->isChecked());
    EXPECT_FALSE(form->Box("ListByBatNo")->isEnabled());
    for (int tab = 0; tab < form->PageControl1->count(); ++tab) {
        form->PageControl1->setCurrentIndex(tab);
        Shot(form.get(), QStringLiteral("para_tab%1").arg(tab));
    }
    // Both pages are picked by position, so a page inserted before them changes what the picture
    // shows without failing a check.
    form->PageControl1->setCurrentIndex(10);
    form->PageControlPOS->setCurrentIndex(2);
    Shot(form.get(), "para_cash");
    ok();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const struct {
        const char* key;
        const char* value;
    } saved[] = {{"PermitOut", "N"}, {"HideOutStockWarn", "N"}, {"ViewBatch_No", "Y"}, {"ListByBatNo", "Y"},
                 {"SysModel", "0"},  {"OutArith", "B"},         {"SellerTitle", "业务员"}, {"ScoreRate", "1"}};
    // PermitOut was ticked before stock-out by batch hid it, yet N is stored: hiding the box also
    // drops its tick from the save.
    for (const auto& s : saved) EXPECT_EQ(para(s.key), s.value) << s.key;
    EXPECT_EQ(SysPara.OutArith, "B");
    // The row count and PF1 are joined into one text, so "1药品" means a single sPara row holding
    // 药品; a second such row would give "2药品".
    EXPECT_EQ(SqlValue("select count(*) || PF1 from sPara group by PF1"), "1药品");
}

TEST_F(ParameterEditor, ARefusedSaveKeepsTheDialogAndStoresNothing) {
    // This goods record is what makes the change of directory levels in the first case refusable.
    ExecBound("insert into aMaterial (Material_ID, Material_Name, Use_Flag, Material_BigType, Material_TinyType, "
                     "MidType_ID) values ('01010001', '感冒灵', 'Y', '01', '01', '-')");
    const struct {
        const char* name;
        std::function<void(ParameterEditor&)> act;
        const char* message;
    } cases[] = {
        {"four levels", [](ParameterEditor& e) { e.click(e.form->Box("FourDir")); },
         "药品字典中已建立了药品代码，不能再更改目录级别！"},
        {"goods word", [](ParameterEditor& e) { e.form->eGoodsTitle->setEditText(""); }, "商品称谓不能为空！"},
        {"score rate",
         [](ParameterEditor& e) {
             auto* rate = qobject_cast<QLineEdit*>(e.form->Field("ScoreRate"));
             rate->clear();
             QTest::keyClicks(rate, "0a");   // a letter is not taken
             EXPECT_EQ(rate->text(), "0");
         },
         "药品会员积分比率不能小于等于0"},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        open();
        // A valid change made next to the bad one in each case. It must reach neither the table
        // nor SysPara, which shows that a refused save stores nothing at all.
        click(form->Box("ViewTax"));
        c.act(*this);
        ok();
        EXPECT_EQ(Messages(), QStringList{c.message}) << c.name;
        EXPECT_NE(form->result(), QDialog::Accepted) << c.name;
        EXPECT_TRUE(form->isVisible()) << c.name;
        EXPECT_EQ(para("ViewTax"), "") << c.name;
        EXPECT_EQ(SysPara.ViewTax.text, "") << c.name;
    }
    // Cancel with an empty word stays open too.
    t.dialogs.shown.clear();
    // A lone space counts as an empty word.
    form->eGoodsTitle->setEditText(" ");
    // The form is still the one from the last case, with a score rate of 0, yet Cancel complains
    // about the goods word alone.
    form->btnCancel->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Messages(), QStringList{"商品称谓不能为空！"});
}

TEST_F(ParameterEditor, ClickRulesKeepTheOptionsConsistent) {
    open();
    // One click sets off the whole chain: the score option is ticked with it, and the two cash
    // desk options are ticked as well, one of them also hidden.
    click(form->Box("HideClient"));
    EXPECT_TRUE(form->Box("HideScore")->isChecked());
    EXPECT_TRUE(form->Box("PosNoneClient")->isHidden());
    EXPECT_TRUE(form->Box("PosNoneClient")->isChecked());
    EXPECT_TRUE(form->Box("PosNoneScore")->isChecked());
    // This click would untick the box; the rule answers with a message and the box stays ticked.
    click(form->Box("HideScore"));
    EXPECT_EQ(Messages(), QStringList{"隐含客户管理时，会员积分管理必须隐含！"});
    EXPECT_TRUE(form->Box("HideScore")->isChecked());

    // Ticking the dependent option pulls in the two it needs. Unticking SelfDef below works the
    // other way and clears the options that rest on it.
    click(form->Box("SelfNoOnScan"));
    EXPECT_TRUE(form->Box("ScanBar")->isChecked());
    EXPECT_TRUE(form->Box("SelfDef")->isChecked());
    click(form->Box("PrnSelfDefNo"));
    click(form->Box("SelfDef"));
    EXPECT_FALSE(form->Box("PrnSelfDefNo")->isChecked());
    EXPECT_FALSE(form->Box("SelfNoOnScan")->isChecked());
    EXPECT_FALSE(form->Box("ScanBar")->isChecked());

    // Ticked first, so that ticking OutRemainNum afterwards has something to clear; the two
    // options exclude each other.
    click(form->Box("OutMateFromDic"));
    click(form->Box("OutRemainNum"));
    EXPECT_FALSE(form->Box("OutMateFromDic")->isChecked());
    auto* retail = qobject_cast<QComboBox*>(form->Field("PreRetailType"));
    // The factor field is shown only while the chosen price type multiplies by a factor.
    retail->setCurrentText("入库单价*系数");
    EXPECT_FALSE(form->Field("PreRetailPara")->isHidden());
    retail->setCurrentText("字典的零售价");
    EXPECT_TRUE(form->Field("PreRetailPara")->isHidden());
    ok();
    EXPECT_EQ(para("HideScore"), "");   // an sPara switch, not a key
    EXPECT_EQ(SqlValue("select PF8 || PF6 from sPara"), "YY");
    EXPECT_EQ(para("SelfNoOnScan"), "N");
}

TEST_F(ParameterEditor, TheDrawerPasswordIsNeverShownAndStoredOnlyHashed) {
    ASSERT_TRUE(ParaSave("PosB_DWP", HashSecret("1234")));
    LoadSysParams();
    const QString stored = para("PosB_DWP");
    open();
    // The field starts blank even with a password stored, so a blank field on saving means
    // unchanged, not removed.
    EXPECT_EQ(form->cPosB_DWP->text(), "");
    ok();
    EXPECT_EQ(para("PosB_DWP"), stored);   // empty keeps it
    open();
    TypeText(form->cPosB_DWP, "9876");
    ok();
    EXPECT_NE(para("PosB_DWP"), "9876");
    EXPECT_TRUE(IsSecretHash(para("PosB_DWP")));
    EXPECT_NE(para("PosB_DWP"), stored);
}

TEST_F(ParameterEditorQuindle, SwitchingStockInAuditOnMarksEveryBatchOnceInTheSameSave) {
    // Three batches in state I; the save that turns the audit on moves them to V.
    for (int i = 1; i <= 3; ++i)
        ExecBound("insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, "
                         "Out_Num, Audit_State) values ('1', ?, 'I1', ?, '01010001', 1, 5, 0, 'I')",
                         {i, i});
    const QString audited = "select count(*) from aAuditor where Audit_State='V'";

    // A failure in the last statement leaves the rows and the loaded values as they were.
    ExecBound("create exception E_TEST_PARA 'refused'");
    // The trigger refuses the insert into sPara, which comes after the batches and keys have been
    // written, so the save has work to undo.
    ExecBound("create trigger T_TEST_PARA for sPara before insert as begin exception E_TEST_PARA; end");
    open();
    EXPECT_FALSE(form->Box("Need_InAudit")->isHidden());
    click(form->Box("Need_InAudit"));
    EXPECT_FALSE(form->Box("AuditManEdit")->isHidden());
    ok();
    EXPECT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(form->isVisible());
    // No batch in V and no stored key show that the marking and the parameters share one
    // transaction and were rolled back together.
    EXPECT_EQ(SqlValue(audited), "0");
    EXPECT_EQ(para("Need_InAudit"), "");
    EXPECT_EQ(SysPara.Need_InAudit.text, "");

    ExecBound("drop trigger T_TEST_PARA");
    t.dialogs.shown.clear();
    // The form stayed open with the switch still ticked, so pressing OK again is enough to repeat
    // the whole save.
    ok();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(SqlValue(audited), "3");
    EXPECT_EQ(para("Need_InAudit"), "Y");
    EXPECT_EQ(SysPara.Need_InAudit.text, "Y");

    // Saving again with the switch still on marks nothing.
    ExecBound("update aAuditor set Audit_State='I' where List_No=1");
    open();
    ok();
    EXPECT_EQ(SqlValue(audited), "2");
}

TEST_F(ParameterEditor, AuditSwitchesAreOffOutsideTheirSeries) {
    open();
    EXPECT_TRUE(form->Box("Need_InAudit")->isHidden());
    EXPECT_TRUE(form->Box("OBatchNo")->isHidden());
    ok();
    // The hidden switches are stored as an explicit N instead of being left out.
    EXPECT_EQ(para("Need_InAudit"), "N");
    EXPECT_EQ(para("NeedAudit"), "N");
}

// The preview tab has the front desk draw its layouts from what the form shows now, before
// anything is saved.
TEST_F(ParameterEditor, TheReceiptPreviewDrawsTheFormsTitleAndSwitches) {
    for (const bool noSaleNo : {false, true}) {
        SCOPED_TRACE(noSaleNo);
        open();
        PageTo(form->PageControlPOS);
        auto* title = qobject_cast<QLineEdit*>(form->Field("PosTitle1"));
        ASSERT_NE(title, nullptr);
        title->setFocus();
        QTest::keyClicks(title, "WELCOME");
        QCheckBox* box = form->Box("PosNoneSaleNo");
        // A click toggles, so it is made only when the box differs from the wanted state.
        if (box->isChecked() != noSaleNo) click(box);
        QTabBar* tabs = form->PageControlPOS->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(form->PageControlPOS->indexOf(form->MemoPosStyle)).center());
        ASSERT_EQ(form->PageControlPOS->currentWidget(), form->MemoPosStyle);
        if (!noSaleNo) Shot(form.get(), "para_pos_preview");
        const QString text = form->MemoPosStyle->toPlainText();
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
        // The title appears once in each of the 14 layouts. The sale number also appears 14 times,
        // or not at all when its switch suppresses it.
        EXPECT_EQ(text.count("WELCOME"), 14);
        EXPECT_EQ(text.count("单号：040300003"), noSaleNo ? 0 : 14);
        EXPECT_TRUE(text.contains("=== 样式十四(占两行/批准文号) ==="));
    }
}

namespace parameter_editor_test {
// What every spin and combo box of a page shows.
QStringList boxValues(QWidget* page) {
    QStringList values;
    // The object name goes in front of the text, so a failed comparison tells which box changed.
    for (QAbstractSpinBox* s : page->findChildren<QAbstractSpinBox*>()) values << s->objectName() + '=' + s->text();
    for (QComboBox* c : page->findChildren<QComboBox*>()) values << c->objectName() + '=' + c->currentText();
    return values;
}
}  // namespace parameter_editor_test

// The page scrolls under a still pointer with every box on it left as it was; the reservation
// days keep to 1 … 99 however they are typed.
TEST_F(ParameterEditor, TheWheelScrollsThePageOverItsBoxesAndHoldDaysKeepTheirRange) {
    ParaSave("MaxHold_Days", "5");
    LoadSysParams();
    open();
    form->resize(640, 320);   // too short for the page: it scrolls
    auto* hold = qobject_cast<QSpinBox*>(form->Field("MaxHold_Days"));
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->minimum(), 1);
    EXPECT_EQ(hold->maximum(), 99);
    PageTo(hold);
    auto* area = qobject_cast<QScrollArea*>(form->PageControl1->currentWidget());
    ASSERT_NE(area, nullptr);
    // Lets the layout settle; the scroll bar has no reliable range before that.
    QApplication::processEvents();
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    // Takes the focus off the page, so no box there holds it while the wheel turns.
    form->btnOK->setFocus();
    const QStringList before = parameter_editor_test::boxValues(area->widget());
    // A fixed point of the form, a third of the way across the page. The boxes pass beneath it as
    // the page scrolls, and each could catch a notch.
    const QPoint pointer = area->viewport()->mapTo(form.get(), QPoint(area->viewport()->width() / 3, 10));
    for (int notch = 0; notch < 30; ++notch) TurnWheel(form.get(), pointer, -1);
    EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
    EXPECT_EQ(parameter_editor_test::boxValues(area->widget()), before);
    ok();
    EXPECT_EQ(para("MaxHold_Days"), "5");

    // 月预警 looks back as far as ahead: -1000 … 1000 months.
    const struct {
        const char* key;
        const char* typed;
        const char* stored;
    } cases[] = {{"MaxHold_Days", "0", "5"},  {"MaxHold_Days", "150", "15"}, {"MaxHold_Days", "7", "7"},
                 {"InWarnMonth", "-6", "-6"}, {"InWarnMonth", "120", "120"}, {"InWarnMonth", "1500", "150"}};
    for (const auto& c : cases) {
        ParaSave(c.key, "5");
        LoadSysParams();
        open();
        auto* box = qobject_cast<QSpinBox*>(form->Field(c.key));
        ASSERT_NE(box, nullptr) << c.key;
        PageTo(box);
        box->setFocus();
        box->selectAll();
        // Typing replaces the selected 5 key by key. For 150, the 1 and 5 give 15 and the last 0
        // is refused because 150 exceeds 99. A lone 0 lies below 1, so the old 5 is kept. For
        // 1500, the last 0 would exceed 1000, which leaves 150.
        QTest::keyClicks(box, c.typed);
        ok();
        EXPECT_EQ(para(c.key), c.stored) << c.key << " " << c.typed;
    }
}

namespace parameter_editor_test {
// Every stored parameter row, and the sPara row, as text.
QStringList storedRows() {
    QStringList rows;
    SqlTransaction tx;
    // Sorted by key, so snapshots taken before and after a save can be compared row by row.
    QSqlQuery q = tx.Exec("select Para_ID, Para_Name from sPaEx order by Para_ID");
    while (q.next()) rows << q.value(0).toString() + '=' + q.value(1).toString();
    q = tx.Exec("select PF1, PF2, PF3, PF4, PF5, PF6, PF7, PF8, PF9, PF10 from sPara");
    while (q.next()) {
        QStringList pf;
        for (int i = 0; i < 10; ++i) pf << q.value(i).toString();
        rows << "sPara=" + pf.join('|');
    }
    return rows;
}
}  // namespace parameter_editor_test

// 确定 with nothing touched stores every value as it was, each parameter at an edge of what it
// takes (both edges of 月预警 over the two series), whatever the boxes can show of it.
TEST(ParameterEditorUntouched, OkWithNothingTouchedKeepsEveryStoredValue) {
    struct Value {
        const char* key;
        QString value;
    };
    // The valued keys and the radio groups; the switches follow.
    const QList<Value> valued = {
        {"SellerTitle", "营业代表员甲"}, {"ComDivMode", "K"}, {"JobPriceSale", "L"}, {"IndentPrnNo", "3"},
        {"ViewInAgio", "N"}, {"InIsJobAgio", "Y"}, {"PerRetailPrice", "N"}, {"EverySRate", "Y"},
        {"ScoreRate", "999999"}, {"MaxHold_Days", "99"}, {"DefHold_Days", "1"}, {"CarNoPre", "京A12"},
        {"SettleAgio", "1.00"}, {"SettleWorkPrice", "9999"}, {"PopFwPre", "//"}, {"CardAgio", "99.9"},
        {"InvoiceRate", "17.5"}, {"AmtDigitNum", "4"}, {"DigitNumOfNum", "0"}, {"PreRetailType", "入库单价*系数"},
        {"PreRetailPara", "1.25"}, {"PreJobType", "预定零售价*系数"}, {"PreJobPara", "0.8"},
        {"InUnitPriceType", "上次的入库单价"}, {"PosSelStyle", "14"}, {"PosPageWidth", "75mm"}, {"PosCopys", "100"},
        {"PosNullNums", "100"}, {"PosB_DWP", HashSecret("1234")},
    };
    // Switches whose ticked state another ticked one rules out.
    const QStringList off = {"OBatchNo", "OutRemainNum", "PosTel", "NonePopAmtView", "NeedAudit", "Need_InAudit"};
    const struct {
        const char* exe;
        QList<Value> own;   // what the series forces or hides, and the other edge of 月预警
    } series[] = {
        {"orvomedi",
         {{"InWarnMonth", "-1000"}, {"OutArith", "B"}, {"SysModel", "0"}, {"PermitOut", "N"}, {"HideOutStockWarn", "N"}}},
        {"orvofix",
         {{"InWarnMonth", "1000"}, {"OutArith", "F"}, {"SysModel", "1"}, {"OutRidByClient", "N"}, {"ViewCreate_Date", "N"},
          {"ViewFace_Quali", "N"}, {"ViewChk_Conclu", "N"}}},
    };
    for (const auto& s : series) {
        SCOPED_TRACE(s.exe);
        TestDatabase t(s.exe);
        // Relies on the order of the key table: everything ahead of SellerTitle is seeded as a Y
        // or N switch, and the loop stops there. A switch added behind SellerTitle would need a
        // value in the lists above.
        for (const ParameterKey& k : ParameterKeys())
            if (QLatin1String(k.key) == QLatin1String("SellerTitle")) break;
            else ASSERT_TRUE(ParaSave(k.key, off.contains(k.key) ? "N" : "Y"));
        // Written after the switches, so a value listed here replaces the Y or N seeded for the
        // same key.
        for (const Value& v : valued + s.own) ASSERT_TRUE(ParaSave(v.key, v.value)) << v.key;
        ExecBound("delete from sPara");
        ExecBound("insert into sPara(PF1,PF2,PF3,PF4,PF5,PF6,PF7,PF8,PF9,PF10) values('货品','N','','Y','','Y','Y','Y','Y','Y')");
        LoadSysParams();
        // Taken after the load, so a difference can only come from the form.
        const QStringList before = parameter_editor_test::storedRows();
        TsPara_F form;
        form.show();
        form.btnOK->click();
        EXPECT_EQ(t.dialogs.texts(), QStringList());
        EXPECT_EQ(form.result(), QDialog::Accepted);
        const QStringList after = parameter_editor_test::storedRows();
        // Runs to the longer list; value() gives an empty text past the end, so a lost or added
        // row fails as well.
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
            EXPECT_EQ(after.value(i), before.value(i));
    }
}
