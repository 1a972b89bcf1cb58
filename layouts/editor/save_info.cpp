/*
 * Builds the save information form from the defaults for an author and turns its widgets back into
 * a template header. The constructor fills the widgets, and Header reads them again, so the
 * widgets are the only place the values are kept between the two. Header works whether or not the
 * form was ever shown.
 */
#include "layouts/editor/save_info.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TQRSMSave_F::TQRSMSave_F(const QString& author, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("QRSMSave_F"));
    setWindowTitle(u("保存信息"));
    // The kind stays empty here because Header receives it from its caller.
    const TTemplateHeader first = SaveInfoHeader(author, QString());
    auto* grid = new QGridLayout(this);
    lAuthor = new QLabel(first.author, this);
    grid->addWidget(new QLabel(u("创 建 者："), this), 0, 0), grid->addWidget(lAuthor, 0, 1);
    mDescription = new QPlainTextEdit(this);
    // The memo holds lines; the header keeps each line ended by CR LF.
    QString lines = first.description;
    // Undoes what Header does to the lines: "a CR LF b CR LF" shows as two lines, without an empty
    // third that would grow the description on the way back.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (lines.endsWith('\n')) lines.chop(1);
    mDescription->setPlainText(lines);
    mDescription->setFixedHeight(2 * mDescription->fontMetrics().lineSpacing() + 12);
    grid->addWidget(new QLabel(u("报表描述："), this), 1, 0, Qt::AlignTop), grid->addWidget(mDescription, 1, 1);

    rbPublic = new QRadioButton(u("公用"), this), rbPrivate = new QRadioButton(u("私用"), this);
    rbReadOnly = new QRadioButton(u("只读"), this), rbModifiable = new QRadioButton(u("可修改"), this);
    // All four radio buttons share one parent, so without separate groups Qt would let only one of
    // them be checked. Two groups keep the scope and the access choice independent.
    auto* scope = new QButtonGroup(this);
    scope->addButton(rbPublic), scope->addButton(rbPrivate);
    auto* access = new QButtonGroup(this);
    access->addButton(rbReadOnly), access->addButton(rbModifiable);
    rbPublic->setChecked(first.isPublic), rbPrivate->setChecked(!first.isPublic);
    rbReadOnly->setChecked(first.readOnly), rbModifiable->setChecked(!first.readOnly);
    auto* nested = new QHBoxLayout;
    nested->addSpacing(20), nested->addWidget(rbReadOnly), nested->addWidget(rbModifiable), nested->addStretch(1);
    grid->addWidget(rbPublic, 2, 1), grid->addLayout(nested, 3, 1), grid->addWidget(rbPrivate, 4, 1);

    lDate = new QLabel(first.date, this);
    grid->addWidget(new QLabel(u("创建时间："), this), 5, 0), grid->addWidget(lDate, 5, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(u("保存(&S)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(u("取消(&C)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 6, 0, 1, 2);
}

TTemplateHeader TQRSMSave_F::Header(const QString& kind) const {
    TTemplateHeader h;
    // Ends each line with CR LF, the last one too. An empty memo still splits into one empty line,
    // so its description is a single CR LF.
    for (const QString& line : mDescription->toPlainText().split('\n')) h.description += line + QStringLiteral("\r\n");
    h.author = lAuthor->text();
    h.kind = kind;
    // The date the form was filled with, not the moment of this call.
    h.date = lDate->text();
    h.isPublic = rbPublic->isChecked();
    h.readOnly = rbReadOnly->isChecked();
    return h;
}
