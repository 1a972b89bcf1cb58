#include "core/gbk_text.h"

#include <QStringEncoder>

namespace {
int gbkBytes(const QString& piece) {
    if (piece.size() == 1 && piece[0].unicode() < 0x80) return 1;
    // One encoder a thread: making one for each character was most of the time a long print
    // spent measuring its texts.
    thread_local QStringEncoder gbk("GB18030", QStringConverter::Flag::Stateless);
    return gbk.isValid() ? static_cast<int>(QByteArray(gbk.encode(piece)).size()) : 2;
}

// Calls f(piece, bytes) for each character (a surrogate pair counts as one) until f says stop.
template <class F>
void eachCharacter(const QString& text, F f) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString piece = text.mid(i, n);
        if (!f(gbkBytes(piece), i + n)) return;
        i += n;
    }
}
}  // namespace

int GbkLength(const QString& text) {
    int total = 0;
    eachCharacter(text, [&](int bytes, qsizetype) { total += bytes; return true; });
    return total;
}

QString GbkLeft(const QString& text, int maxBytes) {
    int total = 0;
    qsizetype end = 0;
    eachCharacter(text, [&](int bytes, qsizetype next) {
        if (total + bytes > maxBytes) return false;
        total += bytes;
        end = next;
        return true;
    });
    return text.left(end);
}
