/*
 * Works the window for operator groups through its boxes, buttons and keys, then reads sGroup and
 * sGroupPower to see what was stored. The window tests start from group G with the codes BA, BD
 * and AU; open builds the form and modifyG takes it into edit mode. The last test needs no window
 * and checks the list of codes and the lookups on it.
 */
#include "core/sql_exec.h"
#include "shell/group_rights.h"

#include "core/sys_para.h"
#include "core/permission_codes.h"
#include "tests/config/record_window_fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

namespace {
class GroupWindow : public RecordWindowTest {
protected:
    // The parameters are set here, before open builds the form, because its captions and hidden
    // boxes depend on them.
    GroupWindow() {
        SysPara.GoodsTitle = "药品";
        SysPara.HideClient = "Y";   // hides the box of 客户档案 (BA)
        SysPara.ViewMateFlow = "Y";
        ExecBound("insert into sGroup(Group_ID,Group_Name) values('G','收银员')");
        for (const char* code : {"BA", "BD", "AU"})
            ExecBound("insert into sGroupPower(Group_ID,Function_ID) values('G',?)", {QLatin1String(code)});
    }
    void open() {
        form = std::make_unique<TsGroupPower_F>();
        form->show();
        // Without an active window QApplication::focusWidget gives null, and the focus checks
        // would fail.
        QApplication::setActiveWindow(form.get());
    }
    // The inner query sorts the codes so that the joined text can be compared: G starts as
    // AU,BA,BD, and a group without rights gives an empty string.
    QString rights(const QString& group = "G") {
        return value("select list(Function_ID, ',') from (select Function_ID from sGroupPower where Group_ID=? order by "
                     "Function_ID)",
                     {group});
    }
    // Call open first, as form is null until then. A failed ASSERT here leaves only this helper,
    // not the calling test.
    void modifyG() {
        PickRow("G");
        form->btnModify->click();
        ASSERT_EQ(form->ActionCode, 'E');
    }
    std::unique_ptr<TsGroupPower_F> form;
};
}  // namespace

TEST_F(GroupWindow, ANewGroupStartsWithEveryCodeAndStoresWhatIsTicked) {
    open();
    form->btnAdd->click();
    EXPECT_EQ(QApplication::focusWidget(), form->Edit("eGroup_ID"));
    // A code can have two boxes; the second argument of Box picks the second one.
    for (const PermissionCode& c : PermissionCodes())
        EXPECT_TRUE(form->Box(c.code, c.kind == CodeKind::SecondBox)->isChecked()) << c.code;
    form->btnSelectNone->click();
    type(form->Edit("eGroup_ID"), "H");
    type(form->Edit("eGroup_Name"), "店员");
    form->PageControl1->setCurrentIndex(4);
    // A check box takes clicks only on its mark and caption, so the click goes near the left edge
    // and not to the middle of a possibly wider widget.
    QTest::mouseClick(form->Box("BD"), Qt::LeftButton, {}, QPoint(4, form->Box("BD")->height() / 2));
    form->Box("A1")->setChecked(true);   // 药品大类: the caption follows the goods word, the code does not
    Shot(form.get(), "group_sales");
    key(form->Edit("eGroup_Name"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->btnOK);
    key(form.get(), Qt::Key_F5);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(rights("H"), "A1,BD");
    EXPECT_EQ(value("select Group_Name from sGroup where Group_ID='H'"), "店员");

    // The same code again is refused and nothing changes.
    form->btnAdd->click();
    type(form->Edit("eGroup_ID"), "H");
    type(form->Edit("eGroup_Name"), "别的");
    key(form.get(), Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{"此操作员组编号已存在！"});
    EXPECT_EQ(rights("H"), "A1,BD");
}

TEST_F(GroupWindow, HiddenBoxesKeepTheirCodesAndTiedBoxesTickTogether) {
    open();
    EXPECT_EQ(form->Box("A1")->text(), "药品大类");
    EXPECT_FALSE(form->Box("BA")->isVisibleTo(form.get()));
    modifyG();
    EXPECT_TRUE(form->Box("BA")->isChecked());
    EXPECT_TRUE(form->Box("AU", true)->isChecked());   // 中类 shows the colour code it stores
    EXPECT_FALSE(form->Edit("eGroup_ID")->isEnabled());

    // This tie works one way: ticking WF ticks W6, but clearing WF leaves W6 ticked.
    form->Box("WF")->setChecked(true);
    EXPECT_TRUE(form->Box("W6")->isChecked());
    form->Box("WF")->setChecked(false);
    EXPECT_TRUE(form->Box("W6")->isChecked());
    form->Box("XK", true)->setChecked(true);   // 删除商品流向单
    EXPECT_TRUE(form->Box("XK")->isChecked());
    EXPECT_FALSE(form->Box("XK", true)->toolTip().isEmpty());
    // Both AU boxes stand for one stored code, so clearing one must clear the other.
    form->Box("AU")->setChecked(false);
    EXPECT_FALSE(form->Box("AU", true)->isChecked());
    key(form.get(), Qt::Key_F5);
    // From BA, BD and AU: the hidden BA stays, W6 and XK were added by their ties, and AU and WF
    // were cleared.
    EXPECT_EQ(rights(), "BA,BD,W6,XK");
    for (int tab = 0; tab < form->PageControl1->count(); ++tab) {
        form->PageControl1->setCurrentIndex(tab);
        Shot(form.get(), QStringLiteral("group_tab%1").arg(tab));
    }
}

TEST_F(GroupWindow, AFailedSaveLeavesTheOldRights) {
    // The trigger refuses the single code XZ, so the save can fail after other rows were written.
    // The old name and rights found afterwards show that the save is undone as a whole.
    ExecBound("create exception E_TEST_RIGHTS 'refused'");
    ExecBound("create trigger T_TEST_RIGHTS for sGroupPower before insert as begin "
                     "if (new.Function_ID = 'XZ') then exception E_TEST_RIGHTS; end");
    open();
    modifyG();
    form->Edit("eGroup_Name")->setText("改名");
    form->btnSelectAll->click();
    key(form.get(), Qt::Key_F5);
    EXPECT_FALSE(Messages().isEmpty());
    EXPECT_EQ(form->ActionCode, 'E');
    EXPECT_EQ(rights(), "AU,BA,BD");
    EXPECT_EQ(value("select Group_Name from sGroup where Group_ID='G'"), "收银员");
}

TEST_F(GroupWindow, DeletingAGroupTakesItsRights) {
    open();
    PickRow("G");
    form->btnDel->click();
    // Queued before btnOK is clicked, since the question comes up during that click.
    t.dialogs.answers = {IDYES};
    form->btnOK->click();
    EXPECT_EQ(value("select count(*) from sGroup where Group_ID='G'"), "0");
    EXPECT_EQ(rights(), "");
}

TEST(PermissionCodes, TheVocabularyOffersEachCodeOnceAndKnowsItsRestrictions) {
    QSet<QString> codes, restrictions;
    for (const PermissionCode& c : PermissionCodes()) {
        // A second box repeats a code that is already in the list, so it would be reported as a
        // duplicate.
        if (c.kind == CodeKind::SecondBox) continue;
        EXPECT_FALSE(codes.contains(c.code)) << c.code;
        codes.insert(c.code);
        if (c.kind == CodeKind::Restriction) restrictions.insert(c.code);
    }
    // These totals are fixed on purpose: adding or removing a code means changing them here too.
    EXPECT_EQ(codes.size(), 216);
    EXPECT_EQ(restrictions.size(), 28);
    // The two properties are separate: XZ is both a restriction and silent, WF is silent only, and
    // Y1 is neither.
    const struct {
        const char* code;
        bool restriction, silent;
    } cases[] = {{"XZ", true, true}, {"Y1", false, false}, {"WF", false, true}, {"P4", false, true}, {"BD", false, false},
                 {"AT", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsRestrictionCode(c.code), c.restriction) << c.code;
        EXPECT_EQ(IsSilentCode(c.code), c.silent) << c.code;
    }
}
