/*
 * Converts a template header between its struct and its fixed 88 bytes. Both directions share the
 * field table below, so put and get cannot disagree about a place. The first 22 bytes are left
 * zero on writing and ignored on reading. Writing shortens a text that is too long; reading
 * refuses a length that is too long.
 */
#include "layouts/editor/template_file.h"

#include "core/gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
struct Field {
    int offset, room;   // room: text bytes after the length byte
};
// Each field ends where the next begins: 22 + 1 + 20 = 43, 43 + 1 + 10 = 54, 54 + 1 + 20 = 75, 75
// + 1 + 10 = 86.
constexpr Field kDescription{22, 20}, kAuthor{43, 10}, kKind{54, 20}, kDate{75, 10};
constexpr int kPublic = 86, kReadOnly = 87;

void put(QByteArray& bytes, Field f, const QString& text) {
    // A text too long for its room loses whole characters at its end.
    QStringEncoder gbk("GB18030");
    const QByteArray t = gbk.encode(GbkLeft(text, f.room));
    bytes[f.offset] = char(t.size());
    // Bytes after a short text keep the zeros the array was created with.
    for (int i = 0; i < t.size(); ++i) bytes[f.offset + 1 + i] = t[i];
}

bool get(const QByteArray& bytes, Field f, QString& text) {
    const int n = quint8(bytes[f.offset]);
    if (n > f.room) return false;
    QStringDecoder gbk("GB18030");
    text = gbk.decode(bytes.mid(f.offset + 1, n));
    return true;
}
}  // namespace

TTemplateHeader SaveInfoHeader(const QString& author, const QString& kind) {
    TTemplateHeader h;
    h.description = QStringLiteral("QRMemo\r\n");
    h.author = author;
    h.kind = kind;
    h.date = QStringLiteral("2001-02-08");
    return h;
}

QByteArray TemplateHeaderBytes(const TTemplateHeader& header) {
    QByteArray bytes(kTemplateHeaderSize, '\0');
    put(bytes, kDescription, header.description);
    put(bytes, kAuthor, header.author);
    put(bytes, kKind, header.kind);
    put(bytes, kDate, header.date);
    bytes[kPublic] = header.isPublic ? 1 : 0;
    bytes[kReadOnly] = header.readOnly ? 1 : 0;
    return bytes;
}

bool ReadTemplateHeader(const QByteArray& bytes, TTemplateHeader& header) {
    // Only a minimum: what follows the header is ignored.
    if (bytes.size() < kTemplateHeaderSize) return false;
    TTemplateHeader h;
    if (!get(bytes, kDescription, h.description) || !get(bytes, kAuthor, h.author) || !get(bytes, kKind, h.kind) ||
        !get(bytes, kDate, h.date))
        return false;
    h.isPublic = bytes[kPublic] != 0;
    h.readOnly = bytes[kReadOnly] != 0;
    // Assigned last, so a failure halfway leaves the caller's header untouched.
    header = h;
    return true;
}
