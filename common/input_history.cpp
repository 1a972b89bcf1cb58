// Free-text fields remember what was typed into them, one small file per field.
#include "core/code_result.h"
#include "common/list_dialogs.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/file_write_notice.h"
#include "core/local_files.h"
#include "platform/ini_file.h"
#include "common/picker_services.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

namespace {
// The control eIn_Name keeps In_Name.emd in the home folder.
QString historyFile(const QLineEdit* edit) { return AppSetup.AppPath + edit->objectName().mid(1) + QStringLiteral(".emd"); }

// A file that ends in a newline splits into one empty piece too many: "a", "b" and an empty line
// for two stored lines. The closing loop drops such trailing blanks, while blank lines in the
// middle stay.
QStringList historyLines(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    QStringList lines = ReadTextFile(path).split('\n');
    for (QString& l : lines) l.remove('\r');
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

const QString kKeyedSection = QStringLiteral("ini");
// Points at the chooser on ShowListEdit's stack; QPointer turns null when that dialog is
// destroyed, which lets the next call through.
QPointer<TcListEdit_F> gListEdit;
}  // namespace

void SaveInputHistory(QLineEdit* edit) {
    if (!edit->isVisible() || edit->text().trimmed().isEmpty()) return;
    const QString path = historyFile(edit);
    QStringList lines = historyLines(path);
    const QString text = edit->text();
    // Dropping entries that differ only in case before the prepend keeps one copy, newest first:
    // Bolt, Nut and a typed nut become nut, Bolt.
    lines.removeIf([&](const QString& l) { return l.compare(text, Qt::CaseInsensitive) == 0; });
    lines.prepend(text);
    // The history is a help to typing: a full disk does not stop the save it follows.
    try {
        WriteTextFile(path, lines.join('\n') + '\n');
    } catch (const FileWriteFailed& e) {
        TellFileWriteFailure(e.path, e.result);
    }
}

void PickInputHistory(QLineEdit* edit) {
    const QString path = historyFile(edit);
    ShowListEdit(QStringLiteral("请选择..."), historyLines(path), path, edit->text());
    if (const QString line = CodeResult.Field(QStringLiteral("Line")); !line.isEmpty()) edit->setText(line.trimmed());
}

void SaveKeyedInputHistory(QLineEdit* edit, const QString& key) {
    const QString text = edit->text().trimmed();
    if (key.trimmed().isEmpty() || text.isEmpty()) return;
    TIniFile ini(historyFile(edit));
    const QString value = ini.ReadString(kKeyedSection, key, QString());
    // The added leading semicolon lets the first entry match like the later ones, and whole
    // entries only: with "ab;c;" stored, ";ab;c;" contains ";c;" but not ";b;", so b is appended.
    if ((';' + value).contains(';' + text + ';')) return;
    ini.WriteString(kKeyedSection, key, value + text + ';');
}

void PickKeyedInputHistory(QLineEdit* edit, const QString& key) {
    if (key.trimmed().isEmpty()) return;
    edit->clear();
    const QString path = historyFile(edit);
    QStringList items = TIniFile(path).ReadString(kKeyedSection, key, QString()).split(';');
    // A key without a value reads as an empty string, which still splits into one empty piece, so
    // there is a piece to remove and the list comes out empty.
    items.removeLast();   // the piece after the last ";" is not an entry
    ShowListEdit(QStringLiteral("请选择..."), items, path, edit->text());
    if (const QString line = CodeResult.Field(QStringLiteral("Line")); !line.isEmpty()) edit->setText(line.trimmed());
}

void ShowListEdit(const QString& caption, const QStringList& items, const QString& listFile,
                          const QString& currentText) {
    if (gListEdit) return;   // one chooser at a time
    // Cleared before the dialog opens, so closing it by Esc or the window frame, which runs no
    // button handler, leaves Line empty for the callers' check.
    CodeResult.SetRow({QStringLiteral("Line")}, {});
    TcListEdit_F form(caption, items, currentText, listFile, QApplication::activeWindow());
    gListEdit = &form;
    form.exec();
}
