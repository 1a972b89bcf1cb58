/*
 * Builds the row of controls under a goods cross table and ties it to the dialog that owns it. A
 * change of the code, typed or picked, looks up the goods name and, if one is found while 统计 is
 * enabled, calls the dialog's rerun. 返回 closes the dialog; the clicks of 统计 and 存成EXCEL are not
 * connected here. The widgets are children of the dialog, while the layout has no parent until the
 * caller inserts it.
 */
#include "reports/goods_stat_bar.h"

#include "common/button_edit.h"
#include "common/picker_services.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TGoodsStatBar BuildGoodsStatBar(QDialog* owner, const QString& label, const std::function<void()>& rerun) {
    TGoodsStatBar b;
    b.lMaterial_ID = new QLabel(label, owner);
    b.eMaterial_ID = new TComboSMEdit(owner);
    b.eMaterial_ID->setObjectName(QStringLiteral("eMaterial_ID"));
    b.eMaterial_ID->setEnabled(false);
    b.eMaterial_Name = new QLineEdit(owner);
    b.eMaterial_Name->setReadOnly(true);
    b.btnOK = new QPushButton(QStringLiteral("统计(&Q)"), owner);
    b.btnSave = new QPushButton(QStringLiteral("存成EXCEL(&A)"), owner);
    b.btnSave->setEnabled(false);
    b.btnExit = new QPushButton(QStringLiteral("返回(&X)"), owner);
    b.layout = new QHBoxLayout;
    b.layout->addWidget(b.lMaterial_ID);
    b.layout->addWidget(b.eMaterial_ID);
    b.layout->addWidget(b.eMaterial_Name, 1);
    b.layout->addStretch(1);
    for (QPushButton* button : {b.btnOK, b.btnSave, b.btnExit}) b.layout->addWidget(button);

    QObject::connect(b.btnExit, &QPushButton::clicked, owner, &QDialog::close);
    TComboSMEdit* code = b.eMaterial_ID;
    QObject::connect(code, &TComboSMEdit::ButtonClick, owner, [code] {
        QString substr;
        DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
        // Cleared first, so that a pick given up does not leave an earlier choice to be read
        // below.
        CodeResult.ClearRow();
        PickMaterial(QString(), QStringLiteral(" and substring(") + substr + QStringLiteral(")<>'FW' "), 'M');
        // Setting a different text fires textChanged, and the handler below does the rest.
        if (const QString id = CodeResult.Field(QStringLiteral("Material_ID")); !id.isEmpty()) code->setText(id);
    });
    QLineEdit* name = b.eMaterial_Name;
    QPushButton* ok = b.btnOK;
    // Captures copies of the pointers, because b is a local that is gone when the signal comes. A
    // code without a match leaves the name empty and runs nothing.
    QObject::connect(code, &QLineEdit::textChanged, owner, [name, ok, rerun](const QString& text) {
        QString found;
        LookupValue(QStringLiteral("Material_ID"), QStringLiteral("Material_Name"), QStringLiteral("aMaterial"), text.trimmed(), found);
        name->setText(found);
        // A goods chosen runs the table again for it alone.
        if (!found.isEmpty() && ok->isEnabled()) rerun();
    });
    return b;
}
