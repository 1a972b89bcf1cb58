/*
 * Checks the helpers that clear, switch, focus and prepare form controls, using a small form built
 * in memory. Each test gets its own RecordForm, whose fields carry tags, so a helper that works on
 * one tag can also be checked for leaving another tag alone. Tests about focus first show the form
 * and make it the active window, because Qt moves keyboard focus only inside an active window. The
 * input method name comes from the global CurOperator, which has to be emptied again after use.
 */
#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "core/mvars.h"
#include "core/operator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A record form: header fields of Tag 2, one field of Tag 3.
struct RecordForm : QWidget {
    RecordForm() {
        auto* l = new QVBoxLayout(this);
        // Adding a widget to the layout makes the form its parent and owner and appends it to the
        // tab chain. The Enter test relies on this order: eCode, eName, cbKind, cbUsed.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 eCode = new QLineEdit("A01"), eName = new TComboSMEdit, cbKind = new QComboBox,
                 cbUsed = new QCheckBox("使用"), rbMale = new QRadioButton("男"), eDate = new QDateEdit,
                 eNum = new QSpinBox, lName = new QLabel("阿莫西林"), eOther = new QLineEdit("keep"),
                 btnSave = new QPushButton("保存")})
            l->addWidget(w);
        cbKind->addItems({"甲", "乙"});
        // The start values differ from the cleared state, so an empty field later proves that
        // clearing took place.
        cbKind->setCurrentIndex(1);
        cbUsed->setChecked(true);
        rbMale->setChecked(true);
        eName->setText("阿莫西林");
        for (QWidget* w : std::initializer_list<QWidget*>{eCode, eName, cbKind, cbUsed, rbMale, eDate, eNum, lName})
            SetTag(w, 2);
        SetTag(eOther, 3);
    }
    QLineEdit* eCode;
    TComboSMEdit* eName;
    QComboBox* cbKind;
    QCheckBox* cbUsed;
    QRadioButton* rbMale;
    QDateEdit* eDate;
    QSpinBox* eNum;
    QLabel* lName;
    QLineEdit* eOther;
    QPushButton* btnSave;
};
}  // namespace

class FormPreparation : public ::testing::Test {
protected:
    // Declared before form, so it exists before the form is built and outlives it.
    TMVars vars;
    RecordForm form;
};

TEST_F(FormPreparation, ControlsOfOneTagSwitchTogether) {
    // With true the fields are emptied as well as disabled; for a combo box that means index -1,
    // no selection.
    DisableByTag(&form, true, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{form.eCode, form.eName, form.cbKind, form.cbUsed, form.rbMale,
                                                      form.eDate, form.eNum})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_EQ(form.eCode->text(), "");
    EXPECT_EQ(form.eName->text(), "");
    EXPECT_EQ(form.cbKind->currentIndex(), -1);
    EXPECT_FALSE(form.cbUsed->isChecked());
    EXPECT_FALSE(form.rbMale->isChecked());
    EXPECT_EQ(form.lName->text(), "");
    EXPECT_TRUE(form.eOther->isEnabled());
    EXPECT_EQ(form.eOther->text(), "keep");

    form.eCode->setText("B02");
    form.cbUsed->setChecked(true);
    EnableByTag(&form, false, 2);
    EXPECT_TRUE(form.eCode->isEnabled() && form.cbKind->isEnabled() && form.cbUsed->isEnabled() &&
                form.eDate->isEnabled() && form.eNum->isEnabled());
    EXPECT_EQ(form.eCode->text(), "B02");
    EXPECT_TRUE(form.cbUsed->isChecked());
    // With true, enabling empties the text, here "B02", but leaves check marks as they are.
    EnableByTag(&form, true, 2);
    EXPECT_EQ(form.eCode->text(), "");
    EXPECT_TRUE(form.cbUsed->isChecked());   // enabling never unchecks

    DisableByTag(&form, false, 3);
    EXPECT_FALSE(form.eOther->isEnabled());
    EXPECT_EQ(form.eOther->text(), "keep");
}

TEST_F(FormPreparation, EnterMovesOnExactlyAsTab) {
    form.show();
    QApplication::setActiveWindow(&form);
    form.eCode->setFocus();
    // A real Tab key press gives the reference that NextControl has to match.
    QTest::keyClick(form.eCode, Qt::Key_Tab);
    QWidget* byTab = QApplication::focusWidget();
    form.eCode->setFocus();
    NextControl(form.eCode);
    EXPECT_EQ(QApplication::focusWidget(), byTab);
    EXPECT_EQ(byTab, form.eName);

    form.cbKind->setEnabled(false);   // a disabled control is passed over
    NextControl(form.eName);
    EXPECT_EQ(QApplication::focusWidget(), form.cbUsed);
    // A null control must be accepted; returning is all that is asked here.
    NextControl(nullptr);
    EXPECT_EQ(TopParent(form.eName), &form);
}

TEST_F(FormPreparation, FocusingAndActivating) {
    form.show();
    QApplication::setActiveWindow(&form);
    form.btnSave->setEnabled(false);
    // The object name decides: the same disabled button stays disabled as btnAdd, but is enabled
    // and focused as btnSave.
    form.btnSave->setObjectName("btnAdd");
    FocusTo(form.btnSave, false);
    EXPECT_FALSE(form.btnSave->isEnabled());
    form.btnSave->setObjectName("btnSave");
    FocusTo(form.btnSave, false);
    EXPECT_TRUE(form.btnSave->isEnabled());
    EXPECT_TRUE(form.btnSave->hasFocus());

    form.eCode->setEnabled(false);
    form.eCode->hide();
    ActivateEdit(form.eCode, true, true);
    EXPECT_TRUE(form.eCode->isVisible() && form.eCode->isEnabled() && form.eCode->hasFocus());
    EXPECT_EQ(form.eCode->selectedText(), "A01");

    form.eCode->setInputMask("999");
    form.eCode->setText("123");
    DisableEdit(form.eCode, true);
    EXPECT_FALSE(form.eCode->isEnabled());
    EXPECT_EQ(form.eCode->text(), "");
}

TEST_F(FormPreparation, PrepareFormGivesTheOperatorsInputMethodWhereAsked) {
    CurOperator.ImeName = "拼音";
    // "0" stands for the operator's own input method; another name is kept, and a date field ends
    // up with none.
    SetImeName(form.eCode, "0");
    SetImeName(form.eOther, "五笔");
    SetImeName(form.eDate, "0");
    PrepareForm(&form);
    EXPECT_EQ(ImeNameOf(form.eCode), "拼音");
    EXPECT_EQ(ImeNameOf(form.eOther), "五笔");
    EXPECT_EQ(ImeNameOf(form.eDate), "");
    EXPECT_FALSE(form.eDate->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(form.eName->Button->text(), "▼");
    CurOperator.ImeName.clear();

    // Entering an edit box selects its whole text.
    form.show();
    QApplication::setActiveWindow(&form);
    // Qt selects all text itself on Tab focus but not on mouse focus, so this selection must come
    // from PrepareForm.
    form.eOther->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(form.eOther->selectedText(), "keep");
}

TEST_F(FormPreparation, CheckBoxesOfAForm) {
    SetCheckBoxes(&form, false, false);
    EXPECT_FALSE(form.cbUsed->isEnabled() || form.cbUsed->isChecked());
    SetCheckBoxes(&form, true, true);
    EXPECT_TRUE(IsTagChecked(&form, 2));
    EXPECT_FALSE(IsTagChecked(&form, 3));
    ShowExportChecks(&form, false);
    EXPECT_FALSE(form.cbUsed->isChecked());
    // The form is not shown in this test, so isVisible would be false anyway; isVisibleTo tells
    // whether the box itself was hidden.
    EXPECT_FALSE(form.cbUsed->isVisibleTo(&form));
    EXPECT_FALSE(IsTagChecked(&form, 2));
}
