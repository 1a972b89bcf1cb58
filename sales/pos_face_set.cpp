// The front desk's own screen settings, kept on this machine.
#include "sales/pos_face_set.h"

#include "common/form_preparation.h"
#include "core/dbvar.h"
#include "core/sys_para.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The check boxes' keys, in the order they are read and stored.
struct FaceKey {
    const char* key;
    TFlagSetting TSysPara::*field;
    QCheckBox* TPosFaceSet_F::*box;
};
// The table drives the loops that place, load and store the boxes. They go through member pointers
// the class leaves uninitialised, so a box listed here must be created in the constructor before
// the first loop runs.
const FaceKey kBoxes[] = {
    {"PopCashPos", &TSysPara::PopCashPos, &TPosFaceSet_F::cbPopCashPos},
    {"PopAmtPos", &TSysPara::PopAmtPos, &TPosFaceSet_F::cbPopAmtPos},
    {"HidePosSeller", &TSysPara::HidePosSeller, &TPosFaceSet_F::cbHidePosSeller},
    {"HidePosClient", &TSysPara::HidePosClient, &TPosFaceSet_F::cbHidePosClient},
    {"HidePosAmtMode", &TSysPara::HidePosAmtMode, &TPosFaceSet_F::cbHidePosAmtMode},
    {"HidePosBarNo", &TSysPara::HidePosBarNo, &TPosFaceSet_F::cbHidePosBarNo},
};
// The cursor's radio buttons by the stored value; any other value is the member card's.
struct CursorChoice {
    const char* value;
    QRadioButton* TPosFaceSet_F::*button;
};
// On loading, the stored text is trimmed before it is compared with these values. On saving, the
// value of the checked button goes back, so each start field needs an entry here.
const CursorChoice kCursor[] = {
    {"1", &TPosFaceSet_F::rbClient},
    {"2", &TPosFaceSet_F::rbBarNo},
    {"3", &TPosFaceSet_F::rbMateNo},
    {"0", &TPosFaceSet_F::rbCardNo},
};
}  // namespace

TPosFaceSet_F::TPosFaceSet_F(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pos界面参数设置"));
    setFixedSize(294, 345);
    auto* v = new QVBoxLayout(this);
    v->setSpacing(4);
    auto* note = new QLabel(QStringLiteral("注：此处的设置仅对POS前台销售界面有效"));
    note->setStyleSheet(QStringLiteral("color: red"));
    v->addWidget(note);
    cbPopCashPos = new QCheckBox(QStringLiteral("保存时弹出找零窗口"));
    cbPopAmtPos = new QCheckBox(QStringLiteral("找零窗口关闭后弹出金额窗口"));
    cbHidePosSeller = new QCheckBox(QStringLiteral("隐含业务员"));
    cbHidePosClient = new QCheckBox(QStringLiteral("隐含客户"));
    cbHidePosAmtMode = new QCheckBox(QStringLiteral("隐含付款方式"));
    cbHidePosBarNo = new QCheckBox(QStringLiteral("隐含商品条码号"));
    for (const FaceKey& k : kBoxes) {
        QCheckBox* box = this->*k.box;
        // The name is "cb" plus the stored key, so the PopCashPos box is named cbPopCashPos.
        box->setObjectName(QStringLiteral("cb") + QLatin1String(k.key));
        v->addWidget(box);
    }
    auto* cursor = new QGroupBox(QStringLiteral("默认光标位置"));
    auto* radios = new QGridLayout(cursor);
    rbClient = new QRadioButton(QStringLiteral("客户处"));
    rbBarNo = new QRadioButton(QStringLiteral("商品条码号处"));
    rbMateNo = new QRadioButton(QStringLiteral("商品编号处"));
    rbCardNo = new QRadioButton(QStringLiteral("会员卡号处"));
    radios->addWidget(rbCardNo, 0, 0);
    radios->addWidget(rbClient, 0, 1);
    radios->addWidget(rbBarNo, 1, 0);
    radios->addWidget(rbMateNo, 1, 1);
    v->addWidget(cursor);
    v->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定&O"));
    btnCancel = new QPushButton(QStringLiteral("取消&C"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    v->addLayout(buttons);
    PrepareForm(this);

    // Only an exact "Y" ticks a box; an empty or other text leaves it clear. This runs before the
    // signals are connected, so loading does not set off followHiddenFields half way.
    for (const FaceKey& k : kBoxes) (this->*k.box)->setChecked((SysPara.*k.field).text == QLatin1String("Y"));
    // The member card stands unless a table value matches: a stored "2" picks the bar code, while
    // an empty text or "7" stays here.
    QRadioButton* chosen = rbCardNo;
    for (const CursorChoice& c : kCursor)
        if (SysPara.PosCursorIndex.text.trimmed() == QLatin1String(c.value)) chosen = this->*c.button;
    chosen->setChecked(true);
    // Called by hand because nothing is connected yet. A stored start field that is hidden is
    // replaced before the dialog is first seen.
    followHiddenFields();

    // Only these two boxes hide a start field, so the other four need no connection.
    connect(cbHidePosBarNo, &QCheckBox::toggled, this, &TPosFaceSet_F::followHiddenFields);
    connect(cbHidePosClient, &QCheckBox::toggled, this, &TPosFaceSet_F::followHiddenFields);
    connect(btnOK, &QPushButton::clicked, this, &TPosFaceSet_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TPosFaceSet_F::followHiddenFields() {
    rbBarNo->setVisible(!cbHidePosBarNo->isChecked());
    rbCardNo->setVisible(!cbHidePosClient->isChecked());
    rbClient->setVisible(!cbHidePosClient->isChecked());
    // isHidden is asked instead of isVisible because the constructor calls this before the dialog
    // is shown, when isVisible is false for every button. Ticking the goods code clears the former
    // choice, and showing the field again does not bring that choice back.
    for (QRadioButton* r : {rbBarNo, rbCardNo, rbClient})
        if (r->isHidden() && r->isChecked()) rbMateNo->setChecked(true);
}

void TPosFaceSet_F::btnOKClick() {
    // Cancel goes straight to reject and leaves this false, so the caller keeps its present
    // layout.
    Accepted = true;
    for (const FaceKey& k : kBoxes) {
        (SysPara.*k.field).text = (this->*k.box)->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        DBVarObj->WriteAPara(QStringLiteral("Pos"), QLatin1String(k.key), (SysPara.*k.field).text);
    }
    // "0" is also what is stored if no button is found checked, which loads again as the member
    // card.
    QString cursor = QStringLiteral("0");
    for (const CursorChoice& c : kCursor)
        if ((this->*c.button)->isChecked()) {
            cursor = QLatin1String(c.value);
            break;
        }
    SysPara.PosCursorIndex = cursor;
    DBVarObj->WriteAPara(QStringLiteral("Pos"), QStringLiteral("PosCursorIndex"), cursor);
    accept();
}
