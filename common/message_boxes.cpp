// The standard message boxes: the caption tells the kind, questions default to the safe answer.
#include "common/message_boxes.h"

#include "common/message_dialogs.h"
#include "platform/dialog_host.h"

namespace {
// The boxes with fixed buttons come through here; `def` must be one of `buttons`, and the result
// is the number the dialog host gives back.
int show(const QString& caption, const QString& text, MsgIcon icon, QList<int> buttons, int def) {
    return DialogHost::current().messageBox({caption, text, icon, buttons, def});
}
}  // namespace

void ShowError(const QString& msg) { show(QStringLiteral("出错"), msg, MsgIcon::Error, {IDOK}, IDOK); }
void ShowInfo(const QString& msg) { show(QStringLiteral("提示"), msg, MsgIcon::Information, {IDOK}, IDOK); }
void ShowWarning(const QString& msg) { show(QStringLiteral("警告"), msg, MsgIcon::Warning, {IDOK}, IDOK); }
int AskWarning(const QString& msg) {
    return show(QStringLiteral("警告"), msg, MsgIcon::Warning, {IDYES, IDNO}, IDNO);
}
int AskYesNo(const QString& msg) {
    return show(QStringLiteral("询问"), msg, MsgIcon::Question, {IDYES, IDNO}, IDNO);
}
// The default is to cancel, so neither yes nor no is preselected.
int AskYesNoCancel(const QString& msg) {
    return show(QStringLiteral("询问"), msg, MsgIcon::Question, {IDYES, IDNO, IDCANCEL}, IDCANCEL);
}
int AskRetry(const QString& msg) {
    return show(QStringLiteral("警告"), msg, MsgIcon::Warning, {IDRETRY, IDABORT}, IDRETRY);
}
void ShowHelp(const QString& text) { show(QStringLiteral("帮助"), text, MsgIcon::None, {IDOK}, IDOK); }

// The question is whether to drop the input, so "no" is the answer that keeps it, and AskYesNo
// makes that the default.
bool KeepChanges(char mode) {
    const QString question = mode == 'E' ? QStringLiteral("确实要放弃当前所作的修改吗？")
                                         : QStringLiteral("确实要放弃当前录入的数据吗？");
    return AskYesNo(question) == IDNO;
}

int MsgBox3(const QString& caption, const QString& text, const QString& button1, const QString& button2,
            const QString& button3) {
    TmyMsgBox_F box(caption, text, button1, button2, button3);
    box.exec();
    return box.Result();
}

// `text` changes only on result 1 and then holds the input as typed, spaces included, because the
// dialog trims only for its checks. The cancel button gives 2, closing the dialog any other way 0.
int InputBox(const QString& prompt, QString& text, char mode, int maxLen) {
    TmyInputQuery_F box(prompt, text, mode, maxLen);
    box.exec();
    if (box.Result() == 1) text = box.eInput->text();
    return box.Result();
}
