/*
 * Opens the goods card for a new goods, for an existing code and through EditMaterial, then checks
 * its fields, its messages and the saved aMaterial row. openNew() and openModify() keep the card
 * in the fixture, where e() finds its fields by name; F5 saves. EditMaterial runs the card
 * modally, so those tests register an OnModal handler first and do their work inside it. A refusal
 * is proved twice over, by the message and by the unchanged table.
 */
#include "core/sql_exec.h"
#include "goods/goods_card.h"

#include "core/sys_para.h"
#include "tests/config/record_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include "common/button_edit.h"
#include "config/config_services.h"

namespace {
// Class 01/02 holding 01020001–01020006, units 支 and 盒.
class GoodsCard : public RecordWindowTest {
protected:
    GoodsCard() {
        CurOperator.P1 = CurOperator.P2 = CurOperator.P3 = true;
        SysPara.GoodsTitle = QStringLiteral("药品");
        // With the middle level switched off, the seeded classes and goods carry '-' as their
        // MidType_ID.
        SysPara.FourDir = QStringLiteral("N");
        SysPara.ScanBar = SysPara.BreakToTiny = QStringLiteral("Y");
        ExecBound(QStringLiteral("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('01','西药')"));
        ExecBound(QStringLiteral("insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,"
                                        "MaterialTinyType_Name) values('01','-','02','抗生素')"));
        ExecBound(QStringLiteral("insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values('1','支')"));
        ExecBound(QStringLiteral("insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values('2','盒')"));
        // Code, name and barcode share the digit: i = 3 gives 01020003, 药3 and 693. The barcode
        // test relies on this pairing.
        for (int i = 1; i <= 6; ++i)
            ExecBound(QStringLiteral("insert into aMaterial(Material_ID,Material_Name,Material_BigType,MidType_ID,"
                                            "Material_TinyType,Material_Unit,Bar_No) values(?,?,'01','-','02','1',?)"),
                             {QStringLiteral("0102000%1").arg(i), QStringLiteral("药%1").arg(i), QStringLiteral("69%1").arg(i)});
    }
    // The settings are global and would otherwise leak into the tests that follow.
    ~GoodsCard() override { SysPara = TSysPara(); }
    // A new card in class 01/02, as the dictionary opens it.
    void openNew() {
        // The class is filled in before NewRecord, and the card then proposes 01020007, the code
        // after the last seeded one.
        card = std::make_unique<TWareHouseIn_F>();
        e("eMaterial_BigType")->setText("01");
        e("eMaterial_TinyType")->setText("02");
        card->NewRecord();
        card->show();
        QApplication::setActiveWindow(card.get());
    }
    // The fixture takes ownership of the card made here and deletes the one it held, so a field
    // pointer fetched earlier must not be used after this call.
    void openModify(const QString& code) {
        card.reset(MakeGoodsCard(code, 'E'));
        ASSERT_TRUE(card);
        card->show();
        QApplication::setActiveWindow(card.get());
    }
    // Looks the field up in the present card at every call, which keeps it valid when a test opens
    // another card.
    QLineEdit* e(const char* name) { return card->Edit(QLatin1String(name)); }
    // Starts at 6 from the seeds, so a goods saved by mistake shows up at once.
    int goodsCount() { return value("select count(*) from aMaterial where Material_BigType='01'").toInt(); }
    std::unique_ptr<TWareHouseIn_F> card;
};
}  // namespace

TEST_F(GoodsCard, NewGoodsOneAfterAnother) {
    openNew();
    EXPECT_EQ(e("eMaterial_ID")->text(), "01020007");
    // Nothing has been entered yet, so there is nothing to confirm.
    EXPECT_FALSE(card->btnOK->isEnabled());

    // A code that another goods holds is refused with its text selected; nothing is saved.
    e("eMaterial_ID")->selectAll();
    // The proposal was selected first, so the typed code replaces it instead of being added to it.
    type(e("eMaterial_ID"), "01020003");
    key(e("eMaterial_ID"), Qt::Key_Return);
    // The quote would end a text literal if the name were pasted into the SQL; the check after the
    // save expects it stored unchanged.
    type(e("eMaterial_Name"), "维C'泡腾片");
    key(card.get(), Qt::Key_F5);
    // Compares the whole list, so an additional message would fail the test too.
    EXPECT_EQ(Messages(), QStringList{"此药品编号已存在！"});
    EXPECT_EQ(goodsCount(), 6);
    EXPECT_EQ(e("eMaterial_ID")->selectedText(), "01020003");

    // A unit code that is not in the unit table is named in the refusal.
    e("eMaterial_ID")->setText("01020007");
    // The seeded units are 1 and 2, so 9 has no name to show and its panel stays empty.
    type(e("eMaterial_Unit"), "9");
    key(card.get(), Qt::Key_F5);
    // Messages pile up over the test, which is why the first refusal is still at the front.
    EXPECT_EQ(Messages(), (QStringList{"此药品编号已存在！", "单位输入错误！"}));
    EXPECT_EQ(goodsCount(), 6);
    EXPECT_EQ(card->NamePanel("eMaterial_Unit")->text(), "");

    e("eMaterial_Unit")->clear();
    type(e("eMaterial_Unit"), "1");
    type(e("eMaterial_Pattern"), "10片");
    type(e("eCreate_Addr"), "广州");
    type(e("eLowest_Num"), "5");
    type(e("eTop_Num"), "50");
    // Each code shows its name beside it; no middle class without the four-level directory.
    for (const auto& [panel, name] : {std::pair{"eMaterialBigType_Name", "西药"}, {"eMaterialTinyType_Name", "抗生素"},
                                      {"eMaterialUnit_Name", "支"}})
        EXPECT_EQ(card->findChild<QLabel*>(panel)->text(), name) << panel;
    EXPECT_FALSE(card->FieldCell("eMidType_ID")->isVisible());
    EXPECT_FALSE(card->NamePanel("eMidType_ID")->isVisible());
    Shot(card.get(), "goods_card");
    key(card.get(), Qt::Key_F5);
    // The abbreviation takes the pinyin initials, keeps the Latin letter and drops the quote: 维,
    // C, 泡, 腾, 片 give WCPTP. Y and 否 were not entered and come from the card.
    EXPECT_EQ(value("select Material_Name || '|' || M_Abbr || '|' || Material_Unit || '|' || Use_Flag || '|' || "
                    "IsAgentSale from aMaterial where Material_ID='01020007'"),
              "维C'泡腾片|WCPTP|1|Y|否");
    EXPECT_TRUE(DBVarObj->DataChanged);

    // The card stays for the next goods: class, unit, limits, pack size and origin kept,
    // the name only when asked for.
    EXPECT_EQ(card->pOprHint->text(), "连续新建");
    EXPECT_EQ(e("eMaterial_ID")->text(), "01020008");
    EXPECT_EQ(e("eMaterial_Name")->text(), "");
    for (const auto& [field, kept] : {std::pair{"eMaterial_BigType", "01"}, {"eMaterial_TinyType", "02"},
                                      {"eMaterial_Unit", "1"}, {"eMaterial_Pattern", "10片"},
                                      {"eCreate_Addr", "广州"}, {"eLowest_Num", "5"}, {"eTop_Num", "50"}})
        EXPECT_EQ(e(field)->text(), kept) << field;
    type(e("eMaterial_Name"), "阿莫西林");
    // Ticked before the save, because it decides what the card clears when it moves on to the next
    // goods.
    card->cbPriorNameOnNew->setChecked(true);
    key(card.get(), Qt::Key_F5);
    EXPECT_EQ(e("eMaterial_ID")->text(), "01020009");
    EXPECT_EQ(e("eMaterial_Name")->text(), "阿莫西林");
    EXPECT_EQ(goodsCount(), 8);
    // Still the two refusals from before: neither successful save showed a message.
    EXPECT_EQ(Messages().size(), 2) << Messages().join('|').toStdString();
}

TEST_F(GoodsCard, ModifyRefusesAnotherBarcodeAndFillsTheSmallUnit) {
    openModify("01020002");
    EXPECT_EQ(e("eMaterial_Name")->text(), "药2");
    // The code identifies the record being modified, so it cannot be edited here.
    EXPECT_FALSE(e("eMaterial_ID")->isEnabled());
    // 693 is the barcode of 01020003, while the card shows 01020002, whose own is 692.
    e("eBar_No")->setText("693");
    key(card.get(), Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{"此条码号已存在！"});
    EXPECT_EQ(value("select Bar_No from aMaterial where Material_ID='01020002'"), "692");
    EXPECT_TRUE(card->isVisible());

    // The small unit: empty beside a mid unit it becomes the stock unit, unless they are one.
    const struct { const char* unit; const char* smallUnit; const char* message; } cases[] = {
        {"2", "", "请输入小单位！"},
        {"1", "支", ""},
    };
    for (const auto& c : cases) {
        openModify("01020002");
        t.dialogs.shown.clear();
        e("eMaterial_Unit")->setText(c.unit);
        e("eMid_Unit")->setText("盒");
        e("ePack_Num")->setText("10");
        key(card.get(), Qt::Key_F5);
        EXPECT_EQ(Messages().join('|'), c.message) << c.unit;
        // coalesce makes a small unit that was never set compare as empty text.
        EXPECT_EQ(value("select coalesce(Tiny_Unit,'') from aMaterial where Material_ID='01020002'"), c.smallUnit) << c.unit;
    }
    // Its own barcode passes; the save closes the card.
    EXPECT_EQ(value("select Bar_No || '|' || Mid_Unit from aMaterial where Material_ID='01020002'"), "692|盒");
    // Compared as a number, so the way the database writes its decimals does not matter.
    EXPECT_EQ(value("select Pack_Num from aMaterial where Material_ID='01020002'").toDouble(), 10.0);
    EXPECT_FALSE(card->isVisible());
}

TEST_F(GoodsCard, TheRecordOpenerModifiesThroughTheCard) {
    // Has to be in place before EditMaterial, which returns once the card is closed; here the
    // successful save by F5 closes it.
    OnModal([](QWidget* w) {
        auto* c = qobject_cast<TWareHouseIn_F*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->windowTitle(), "药品字典 － 修改");
        // Quote, percent sign and underscore have a meaning in SQL literals or LIKE patterns; they
        // must arrive in the table exactly as typed.
        c->Edit("eMaterial_Pattern")->setText("O'Neil 100% _x");
        QTest::keyClick(c, Qt::Key_F5);
    });
    EditMaterial('E', QStringLiteral(" and Material_ID='01020004' "), 'M');
    EXPECT_EQ(value("select Material_Pattern from aMaterial where Material_ID='01020004'"), "O'Neil 100% _x");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// The openers of the card from elsewhere: an operator whose group may not change goods (XX)
// only looks at it; the price-label window edits the retail price first; a code without goods
// says so.
TEST_F(GoodsCard, TheRecordOpenerHonoursTheGroupAndTheMode) {
    CurOperator.OperatorID = QStringLiteral("0001");
    CurOperator.GroupID = QStringLiteral("G1");
    ExecBound(QStringLiteral("insert into sGroupPower(Group_ID,Function_ID) values('G1','XX')"));
    // The checks sit inside the handler and would be skipped silently if no card came up; this
    // flag proves that they ran.
    bool seen = false;
    OnModal([&seen](QWidget* w) {
        auto* c = qobject_cast<TWareHouseIn_F*>(w);
        ASSERT_NE(c, nullptr);
        seen = true;
        EXPECT_EQ(c->windowTitle(), "药品字典 － 修改");
        EXPECT_FALSE(c->btnOK->isVisible());
        for (const char* name : {"eMaterial_Name", "eRetail_Price", "emRemark", "eMaterial_Unit"})
            EXPECT_FALSE(c->Edit(QLatin1String(name))->isEnabled()) << name;
        EXPECT_FALSE(c->eIsAgentSale->isEnabled());
        Shot(c, "goods_card_view_only");
        QTest::keyClick(c, Qt::Key_F5);
        // Closed explicitly, so that the blocked EditMaterial call returns.
        c->close();
    });
    EditMaterial('E', QStringLiteral(" and Material_ID='01020004' "), 'M');
    EXPECT_TRUE(seen);

    // The same operator gets the OK button as soon as the row is gone, so the right is looked up
    // anew when a card is opened.
    ExecBound(QStringLiteral("delete from sGroupPower where Group_ID='G1'"));
    OnModal([](QWidget* w) {
        auto* c = qobject_cast<TWareHouseIn_F*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->btnOK->isVisible());
        // This mode puts the cursor in the retail price; the old price is selected next so that
        // typing replaces it.
        EXPECT_EQ(c->focusWidget(), c->Edit("eRetail_Price"));
        c->Edit("eRetail_Price")->selectAll();
        QTest::keyClicks(c->Edit("eRetail_Price"), "12.5");
        QTest::keyClick(c, Qt::Key_F5);
    });
    EditMaterial('J', QStringLiteral(" and Material_ID='01020004' "), 'M');
    EXPECT_EQ(value("select Retail_Price from aMaterial where Material_ID='01020004'").toDouble(), 12.5);

    // No handler is registered for this call: a code without goods ends in the message, with no
    // card to close.
    EditMaterial('E', QStringLiteral(" and Material_ID='09999999' "), 'M');
    EXPECT_EQ(Messages(), QStringList{"此药品不存在！"});
}

// The class and model buttons: hidden while a new goods has its class fixed, there on an
// existing one; the model picked from those that exist, the fixed lists of the approval
// number and the trademark, goods of the same model with stock, and the 拆零 help.
TEST_F(GoodsCard, TheClassAndModelButtonsOfTheCard) {
    // The seeded goods have no model, so one is given here for the picker to offer.
    ExecBound(QStringLiteral("update aMaterial set Material_Pattern='20粒' where Material_ID='01020002'"));
    openNew();
    // The casts to TComboSMEdit are unchecked, so they may be applied just to fields built as that
    // type.
    for (QWidget* b : std::initializer_list<QWidget*>{card->btnAddBig, card->btnAddSmall,
                                                      static_cast<TComboSMEdit*>(e("eMaterial_TinyType"))->Button})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_TRUE(card->btnHelp->isVisible());
    EXPECT_FALSE(card->btnMidType->isVisible());

    openModify("01020004");
    EXPECT_TRUE(card->btnAddBig->isVisible());
    EXPECT_TRUE(card->btnAddSmall->isVisible());
    auto* patternButton = card->findChild<QToolButton*>("btnPattern");
    ASSERT_NE(patternButton, nullptr);
    EXPECT_EQ(patternButton->toolTip(), "选择已有型号");
    // The choice is arranged before the click, because the field is read as soon as the click
    // returns.
    PickRow("20粒");
    QTest::mouseClick(patternButton, Qt::LeftButton);
    EXPECT_EQ(e("eMaterial_Pattern")->text(), "20粒");

    // Clicks the button of a field with a fixed list, notes the items offered and picks one. The
    // zero timer fires while the menu is open and the click is still blocked, so the references it
    // captured stay valid.
    const auto chooseFromList = [this](const char* edit, const char* item, QStringList& offered) {
        QTimer::singleShot(0, [&offered, item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions()) offered << a->text();
            for (QAction* a : menu->actions())
                if (a->text() == QString::fromUtf8(item)) {
                    // Triggering an action from code does not close its menu; without close() the
                    // click would go on waiting.
                    a->trigger();
                    menu->close();
                    return;
                }
        });
        QTest::mouseClick(static_cast<TComboSMEdit*>(e(edit))->Button, Qt::LeftButton);
    };
    QStringList marks, numbers;
    chooseFromList("eReg_Mark", "图案", marks);
    EXPECT_EQ(marks, (QStringList{"有", "文字", "图案"}));
    EXPECT_EQ(e("eReg_Mark")->text(), "图案");
    chooseFromList("eAuthorize_No", "国药准字H", numbers);
    EXPECT_EQ(numbers.size(), 6);
    EXPECT_EQ(e("eAuthorize_No")->text(), "国药准字H");

    QString listed;
    OnModal([&listed](QWidget* w) {
        auto* p = qobject_cast<TPopCode_F*>(w);
        ASSERT_NE(p, nullptr);
        // The SQL is copied while the list is open, since the window may be gone after reject().
        listed = p->SqlText();
        p->reject();
    });
    card->btnLikePattern->click();
    // 20粒 comes from the field, picked above and not yet saved. The card's own code is excluded,
    // so the goods is not listed as similar to itself.
    EXPECT_TRUE(listed.contains("Material_Pattern = '20粒' and Material_ID<>'01020004'")) << listed.toStdString();

    e("eMaterial_BigType")->clear();
    card->btnAddSmall->click();
    card->btnHelp->click();
    // Stops the test when the count is wrong, because the two index accesses below would run past
    // the list.
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages()[0], "请先选择一个大类！");
    EXPECT_TRUE(Messages()[1].startsWith("拆零管理：")) << Messages()[1].toStdString();
    EXPECT_TRUE(Messages()[1].contains("同一药品只能用一种方式核算")) << Messages()[1].toStdString();
    EXPECT_EQ(e("eLowest_Num")->toolTip(), "库存低于下限时，库存预警报表中就会显示");
    Shot(card.get(), "goods_card_buttons");
}

TEST_F(GoodsCard, AServiceItemShowsItsOwnCaptions) {
    // This item is not seeded by the fixture; it has to be in the test database already.
    openModify("FW000000");
    EXPECT_EQ(card->Label("eMaterial_ID")->text(), "服务编号");
    EXPECT_EQ(card->Label("eMaterial_Name")->text(), "服务名称");
    EXPECT_EQ(card->Label("eRetail_Price")->text(), "服务费");
    EXPECT_FALSE(e("eMaterial_Unit")->isVisible());
    Shot(card.get(), "service_card");
    e("eRetail_Price")->setText("3");
    key(card.get(), Qt::Key_F5);
    EXPECT_EQ(value("select Retail_Price from aMaterial where Material_ID='FW000000'").toDouble(), 3.0);
}

TEST_F(GoodsCard, AConsignmentGoodsStaysOneAndTheSelfPayKindsSetTheirRate) {
    // The mark is set in the table before the card opens and not touched in it. The save must keep
    // 是 and not fall back to the 否 that a new card stores.
    ExecBound(QStringLiteral("update aMaterial set IsAgentSale='是' where Material_ID='01020003'"));
    openModify("01020003");
    EXPECT_EQ(card->eIsAgentSale->currentText(), "是");
    card->eSelfPay_Type->setCurrentText("全自付");
    EXPECT_EQ(e("eSelfPay_Rate")->text(), "100");
    // Full self-pay fixes the rate at 100 and locks the field; 有自付 unlocks it, and the 30 entered
    // then is what the save must store.
    EXPECT_TRUE(e("eSelfPay_Rate")->isReadOnly());
    card->eSelfPay_Type->setCurrentText("有自付");
    EXPECT_FALSE(e("eSelfPay_Rate")->isReadOnly());
    e("eSelfPay_Rate")->setText("30");
    key(card.get(), Qt::Key_F5);
    // trim removes the padding that a fixed-length column would put between the values.
    EXPECT_EQ(value("select trim(IsAgentSale) || '|' || trim(SelfPay_Type) from aMaterial where Material_ID='01020003'"), "是|有自付");
    EXPECT_EQ(value("select SelfPay_Rate from aMaterial where Material_ID='01020003'").toDouble(), 30.0);
}
