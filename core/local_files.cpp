/*
 * Reads, writes, appends and copies files for the program, and passes text to the clipboard and
 * files to the desktop. The text routines resolve a name through inHome, read through readAll and
 * decodeText, and write through writeWhole, which turns a failed result into an exception. Reading
 * and appending ask for put-off content first, so a write still waiting for disk space counts as
 * the file's content.
 */
#include "core/local_files.h"

#include "core/app_setup.h"
#include "core/file_write_notice.h"
#include "platform/desktop_shell.h"
#include "platform/put_off_files.h"
#include "core/user_prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>
#include <stdexcept>

namespace {
QString inHome(const QString& fileName) {
    // AppPath is joined without a separator, so it has to end with one.
    return QDir::isAbsolutePath(fileName) ? fileName : AppSetup.AppPath + fileName;
}

// Files are written as UTF-8; older files in GBK are still read correctly.
QString decodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Only bytes that are invalid as UTF-8 reach the second decoder. Where Qt has no GB18030
    // converter, the UTF-8 reading is returned with its replacement characters.
    if (!utf8.hasError()) return text;
    QStringDecoder gbk("GB18030");
    return gbk.isValid() ? QString(gbk.decode(bytes)) : text;
}

// A missing file and an empty one both give an empty text; only found tells them apart.
QString readAll(const QString& path, bool* found = nullptr) {
    // What a full disk put off is the file's content until it is written.
    if (const std::optional<QByteArray> putOff = PutOffContent(path)) {
        if (found) *found = true;
        return decodeText(*putOff);
    }
    QFile file(path);
    const bool ok = file.open(QIODevice::ReadOnly);
    if (found) *found = ok;
    return ok ? decodeText(file.readAll()) : QString();
}

[[noreturn]] void writeFailed(const QString& path, const FileWriteResult& result) { throw FileWriteFailed(path, result); }

void writeWhole(const QString& path, const QByteArray& bytes) {
    if (const FileWriteResult written = WriteOrPutOff(path, bytes); !written.ok) writeFailed(path, written);
}
}  // namespace

QString ReadLineFile(const QString& fileName) {
    const QString text = readAll(inHome(fileName));
    return text.section('\n', 0, 0).remove('\r');
}

void WriteLineFile(const QString& fileName, const QString& value) {
    writeWhole(inHome(fileName), value.toUtf8() + "\n");
}

QString ReadTextFile(const QString& fileName) { return readAll(inHome(fileName)); }

void WriteTextFile(const QString& fileName, const QString& text) { WriteFileBytes(fileName, text.toUtf8()); }

void WriteFileBytes(const QString& fileName, const QByteArray& bytes) { writeWhole(inHome(fileName), bytes); }

void AppendLineFile(const QString& header, const QString& line, const QString& fileName) {
    if (line.isEmpty()) return;
    const QString path = inHome(fileName);
    std::optional<QByteArray> held = PutOffContent(path);
    QFile old(path);
    if (!held && old.exists()) {
        if (old.open(QIODevice::ReadOnly)) held = old.readAll();
        // readAll reports no failure itself, so the error state is checked after it: a partly read
        // file would otherwise be written back as the whole.
        if (!held || old.error() != QFileDevice::NoError)
            writeFailed(path, {.ok = false, .oldUnread = true, .reason = old.errorString()});
    }
    QByteArray bytes = held.value_or(QByteArray());
    // An existing but empty file has a held value, so it gets no header.
    if (!held && !header.isEmpty()) bytes += header.toUtf8() + "\n";
    // Ends an unfinished last line, or the new line would run on from it.
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += '\n';
    // The file is written anew with the line added: an append cut short by a full disk would
    // leave half a line.
    writeWhole(path, bytes + line.toUtf8() + "\n");
}

QString LoadRichText(const QString& fileName) {
    bool found = false;
    const QString text = readAll(inHome(fileName), &found);
    if (!found) {
        UserPrompts().ShowInfo(QStringLiteral("文件") + fileName + QStringLiteral("丢失！"));
        return QString();
    }
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Only the source is mended; dest is handed over as given.
bool CopyFiles(const QString& source, const QString& dest) {
    return ShellFileOperation(FixDoubleBackslash(source), dest, FO_COPY);
}

QString FixDoubleBackslash(const QString& path) {
    // Paths use '/' here; a doubled separator of either kind is mended once.
    int at = int(path.indexOf(QStringLiteral("\\\\")));
    // The earlier of the two kinds of pair wins and one of its characters is dropped: "a//b//c"
    // becomes "a/b//c".
    const int slashes = int(path.indexOf(QStringLiteral("//")));
    if (at < 0 || (slashes >= 0 && slashes < at)) at = slashes;
    if (at < 0) return path;
    return path.left(at) + path.mid(at + 1);
}

QString JoinPath(const QString& dir, const QString& name) {
    if (dir.isEmpty()) return QString();
    return dir.endsWith('/') || dir.endsWith('\\') ? dir + name : dir + '/' + name;
}

void CopyToClipboard(const QString& text) { QApplication::clipboard()->setText(text); }

QString PasteFromClipboard() { return QApplication::clipboard()->text(); }

bool ShellOpen(const QString& fileName) { return DesktopOpen(fileName); }
