#pragma once
#include <QByteArray>
#include <QString>

// A report template file (*.er): an 88-byte header, then the body (template_body.h).
// The header's texts are GBK, each a length byte and a fixed room of text bytes:
//   0  22  zero bytes       22 21 description   43 11 author   54 21 report kind
//   75 11  creation date    86  1 public flag (1 public)        87  1 read-only flag (1 read-only)
struct TTemplateHeader {
    QString description;
    QString author;
    QString kind;
    QString date;
    bool isPublic = true;
    bool readOnly = false;
};
constexpr int kTemplateHeaderSize = 88;

// The save information's first state ("QRMemo", 2001-02-08, public, modifiable) with an author
// and a kind: what a save writes (save_info.h).
TTemplateHeader SaveInfoHeader(const QString& author, const QString& kind);
QByteArray TemplateHeaderBytes(const TTemplateHeader& header);
// False when the bytes are fewer than a header or a length byte exceeds its room.
bool ReadTemplateHeader(const QByteArray& bytes, TTemplateHeader& header);
