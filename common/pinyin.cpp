// Pinyin initials: the reading of one character and the upper-case abbreviations of names.
#include "common/pinyin.h"

#include <algorithm>

namespace {
// Turns text into pinyin initials by looking each character up in two generated tables, one of
// symbols and one of Han readings. PinyinOf gives the whole reading, PinyinInitial its first
// letter, and the abbreviation functions join, cut and upper-case these.
struct PinyinEntry {
    char16_t ch;
    unsigned short syllable;
};
struct SymbolEntry {
    char16_t ch;
    const char* text;
};
#include "common/generated/pinyin_tables.inc"

// Binary search, so the table must be sorted ascending by ch. Gives null when the character is
// absent.
template <typename Entry, size_t N>
const Entry* findEntry(const Entry (&table)[N], char16_t c) {
    const Entry* end = table + N;
    const Entry* it = std::lower_bound(table, end, c, [](const Entry& e, char16_t v) { return e.ch < v; });
    return it != end && it->ch == c ? it : nullptr;
}

// Call it only below 0x80, as c is narrowed to char. The end minus one leaves out the literal's
// closing NUL.
bool keptAscii(char16_t c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    static const char kept[] = "!\"#$%&()*+-.:<>?@[]^";
    return std::find(std::begin(kept), std::end(kept) - 1, char(c)) != std::end(kept) - 1;
}
}  // namespace

QString PinyinOf(QChar character) {
    const char16_t c = character.unicode();
    if (c < 0x80) return keptAscii(c) ? QString(character) : QString();
    if (const SymbolEntry* s = findEntry(kSymbolTexts, c)) return QString::fromLatin1(s->text);
    if (const PinyinEntry* p = findEntry(kHanReadings, c)) return QString::fromLatin1(kSyllables[p->syllable]);
    return QString();
}

QString PinyinInitial(QChar character) { return PinyinOf(character).left(1); }

// Characters without a reading add nothing, so the result can be shorter than the name: "A B"
// gives "AB".
QString PinyinInitials(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) out += PinyinInitial(c);
    return out;
}

QString GetAbbrN(const QString& name, int length) { return PinyinInitials(name).left(length).toUpper(); }
QString GetAbbrLen(const QString& name, int length) { return GetAbbrN(name, length); }
QString GetAbbr(const QString& name) { return GetAbbrN(name, 8); }
QString GetAbbr30(const QString& name) { return GetAbbrN(name, 30); }
