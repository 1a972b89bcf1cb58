/*
 * Answers the program's message boxes and file choices through one replaceable host. Callers go
 * through DialogHost::current, which picks the host anew on each call: the silent one while the
 * program ends on a signal, else the installed one, else the Qt dialogs. Button codes are turned
 * into Qt's standard buttons on the way in and back again on the way out, so the two mappings must
 * stay in step.
 */
#include "platform/dialog_host.h"

#include "platform/exit_signals.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Not owned: the host must outlive its installation, and installing null brings the screen dialogs
// back.
DialogHost* installed = nullptr;

QMessageBox::StandardButton toStandard(int code) {
    switch (code) {
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDRETRY: return QMessageBox::Retry;
    case IDABORT: return QMessageBox::Abort;
    default: return QMessageBox::Ok;
    }
}

int fromStandard(int button) {
    switch (button) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Abort: return IDABORT;
    default: return IDOK;
    }
}

QMessageBox::Icon toIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}
}  // namespace

namespace {
// While the program ends on a signal nothing is asked: each message box gives the answer of
// its escape key, each file dialog none.
class EndingDialogHost : public DialogHost {
public:
    int messageBox(const MessageRequest& r) override {
        // The order decides: Yes/No/Cancel answers IDCANCEL, Yes/No answers IDNO, and a box with
        // only OK falls through to IDOK.
        for (int code : {IDCANCEL, IDNO, IDABORT})
            if (r.buttons.contains(code)) return code;
        return IDOK;
    }
    QString chooseFile(const FileRequest&) override { return QString(); }
};
}  // namespace

DialogHost& DialogHost::current() {
    static ScreenDialogHost screen;
    static EndingDialogHost ending;
    // Tested before the installed host, so that one is passed over too while the program ends.
    if (EndingOnSignal()) return ending;
    return installed ? *installed : screen;
}

void DialogHost::install(DialogHost* host) { installed = host; }

int ScreenDialogHost::messageBox(const MessageRequest& r) {
    QMessageBox box(toIcon(r.icon), r.caption, r.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (int code : r.buttons) {
        // A code that toStandard does not know becomes an Ok button and keeps Qt's own caption.
        QAbstractButton* b = box.addButton(toStandard(code));
        if (code == IDYES) b->setText(QStringLiteral("是(&Y)"));
        if (code == IDNO) b->setText(QStringLiteral("否(&N)"));
        if (code == IDCANCEL) b->setText(QStringLiteral("取消"));
        if (code == IDOK) b->setText(QStringLiteral("确定"));
        if (code == IDRETRY) b->setText(QStringLiteral("重试(&R)"));
        if (code == IDABORT) b->setText(QStringLiteral("放弃(&A)"));
    }
    box.setDefaultButton(toStandard(r.defaultButton));
    // The first match wins, so Yes/No/Cancel escapes to Cancel and Abort/Retry to Retry. With none
    // of the three, QMessageBox settles the escape button itself.
    if (r.buttons.contains(IDCANCEL)) box.setEscapeButton(toStandard(IDCANCEL));
    else if (r.buttons.contains(IDNO)) box.setEscapeButton(toStandard(IDNO));
    else if (r.buttons.contains(IDRETRY)) box.setEscapeButton(toStandard(IDRETRY));   // giving up is never a stray key
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // No button is known when the box was closed some other way; the answer is then Cancel if
    // offered, else the default.
    if (!clicked) return r.buttons.contains(IDCANCEL) ? IDCANCEL : r.defaultButton;
    return fromStandard(box.standardButton(clicked));
}

QString ScreenDialogHost::chooseFile(const FileRequest& r) {
    QFileDialog dialog(QApplication::activeWindow(), r.caption, r.folder, r.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must be able to name a file that does not exist yet, so only opening asks for an
    // existing one.
    if (!r.save) dialog.setFileMode(QFileDialog::ExistingFile);
    if (!r.proposed.isEmpty()) dialog.selectFile(r.proposed);
    // A cancelled dialog gives the empty string, the same answer as EndingDialogHost.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}
