// The package-splitting dialog.
#include "purchase/split_num_dialog.h"

#include "common/form_preparation.h"
#include "common/value_format.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Every widget is created with this dialog as parent, so Qt deletes them with it and the public
// pointers are valid only while the dialog lives.
TSplitNum_F::TSplitNum_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SplitNum_F"));
    auto* grid = new QGridLayout(this);
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    eNum1 = new QLineEdit(this);
    ePack_Num = new QLineEdit(this);
    eNum2 = new QLineEdit(this);
    eNum2->setReadOnly(true);
    lUnit1 = label("盒");
    lUnit2 = label("片");
    btnOK = new QPushButton(QStringLiteral("确定&S"), this);
    btnCancel = new QPushButton(QStringLiteral("取消&C"), this);
    eMemoHint = new QPlainTextEdit(this);
    eMemoHint->setReadOnly(true);
    eMemoHint->setMinimumHeight(90);
    setMinimumWidth(420);
    grid->addWidget(label("请输入转换前的数量："), 0, 0, 1, 4);
    grid->addWidget(label("转换前数量"), 1, 0);
    grid->addWidget(eNum1, 1, 1);
    grid->addWidget(lUnit1, 1, 2);
    grid->addWidget(label("转换系数"), 2, 0);
    grid->addWidget(ePack_Num, 2, 1);
    grid->addWidget(label("=包装数量"), 2, 2, 1, 2);
    grid->addWidget(label("转换后数量"), 3, 0);
    grid->addWidget(eNum2, 3, 1);
    grid->addWidget(lUnit2, 3, 2);
    grid->addWidget(btnOK, 1, 3);
    grid->addWidget(btnCancel, 3, 3);
    grid->addWidget(eMemoHint, 4, 0, 1, 4);
    setTabOrder(eNum1, ePack_Num);
    setTabOrder(ePack_Num, eNum2);
    // Qt runs the filter installed last first, so the dialog's own filter sees Return before
    // TNumKeyFilter does.
    for (QLineEdit* e : {eNum1, ePack_Num}) {
        e->installEventFilter(new TNumKeyFilter(e));
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, &TSplitNum_F::Convert);
    }
    // An auto-default button in a QDialog can be pressed by Return, which here moves between
    // fields.
    btnOK->setAutoDefault(false);
    // Confirmed is set before accept() ends the modal loop. Nothing here sets it back, so a caller
    // reusing the dialog must clear it.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Confirmed = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// With factor 12, direction 'I' turns 3 into 36, and any other direction turns 36 into 3.
void TSplitNum_F::Convert() {
    const double factor = StrToFloatSafe(ePack_Num->text());
    // Guards the division below, and applies to multiplying too.
    if (factor == 0) return;
    const double n = StrToFloatSafe(eNum1->text());
    eNum2->setText(FormatQty(Direction == 'I' ? n * factor : n / factor));
}

// Returning true swallows the key, so QDialog never acts on it. The cast holds because the filter
// is installed on line edits only.
bool TSplitNum_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            NextControl(static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
