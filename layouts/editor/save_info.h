#pragma once
#include "layouts/editor/template_file.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QRadioButton;

// The save information of a template ("保存信息"): author, description, public or private,
// read-only or modifiable, creation date. A save creates it, reads it and frees it without
// showing it, so a template's header carries the form's first state.
class TQRSMSave_F : public QDialog {
    Q_OBJECT
public:
    explicit TQRSMSave_F(const QString& author, QWidget* parent = nullptr);
    // The header the form describes, for a template of `kind`.
    TTemplateHeader Header(const QString& kind) const;

    QLabel *lAuthor, *lDate;
    QPlainTextEdit* mDescription;
    QRadioButton *rbPublic, *rbPrivate, *rbReadOnly, *rbModifiable;
};
