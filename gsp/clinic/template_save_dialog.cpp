// The dialog that stores a clinic record's history texts as a template.
#include "gsp/clinic/template_save_dialog.h"

#include "core/sql_exec.h"
#include "gsp/clinic/record_templates.h"
#include "core/sql_transaction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Takes a copy of a record's texts and stores them as a new template under the department and name
// typed here. The constructor offers the known departments; btnOKClick refuses a bad entry through
// Validate, then passes number 0 and action 'A' to StoreTemplate. Only a stored template sets
// Saved and closes the dialog with accept().
TRecModalSave_F::TRecModalSave_F(const QStringList& texts, QWidget* parent) : QDialog(parent), texts_(texts) {
    setObjectName(QStringLiteral("RecModalSave_F"));
    setWindowTitle(QStringLiteral("病历保存到模板"));
    eObj_Type = new QComboBox(this);
    eObj_Type->setObjectName(QStringLiteral("eObj_Type"));
    eObj_Type->setEditable(true);
    eObj_Type->setInsertPolicy(QComboBox::NoInsert);
    eObj_Type->lineEdit()->setMaxLength(20);
    eModal_Name = new QLineEdit(this);
    eModal_Name->setObjectName(QStringLiteral("eModal_Name"));
    // Cut to the column's width as it is typed: the database never cuts a name.
    eModal_Name->setMaxLength(30);
    btnOK = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    // Push buttons in a QDialog are auto-default, so Enter in a field would also click one. With
    // that off, Enter only moves the focus.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("科别"), this), 0, 0);
    fields->addWidget(eObj_Type, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("模板名称"), this), 1, 0);
    fields->addWidget(eModal_Name, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(fields);
    main->addLayout(buttons);
    setFixedSize(332, 124);

    connect(eObj_Type->lineEdit(), &QLineEdit::returnPressed, this, [this] { eModal_Name->setFocus(); });
    connect(eModal_Name, &QLineEdit::returnPressed, this, [this] { btnOK->setFocus(); });
    connect(btnOK, &QPushButton::clicked, this, &TRecModalSave_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    LoadDepartments();
}

void TRecModalSave_F::LoadDepartments() {
    try {
        eObj_Type->addItems(TemplateDepartments());
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
    // The first item added becomes current, so the text is blanked to make the operator choose.
    // After a failed query a department can still be typed.
    eObj_Type->setEditText(QString());
}

bool TRecModalSave_F::Validate() { return TemplateEntryRefused(eObj_Type, eModal_Name); }

void TRecModalSave_F::btnOKClick() {
    if (Validate()) return;
    RecordTemplate t{0, eObj_Type->currentText().trimmed(), eModal_Name->text().trimmed(), texts_};
    // When nothing was stored the dialog stays open with the entry as typed.
    if (!StoreTemplate(t, 'A', eObj_Type)) return;
    Saved = true;
    accept();
}
