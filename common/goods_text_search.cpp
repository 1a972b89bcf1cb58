#include "common/goods_text_search.h"

#include "common/sql_conditions.h"
#include "core/app_setup.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"

#include <QSet>
#include <algorithm>

namespace {
// A piece held by more goods than this is common: a search driven by it reads too many rows.
// Reading this many through the piece's key, each checked, costs a keystroke some 15 ms, far
// less than reading every goods row of a large shop: a text whose pieces are each held by
// thousands of goods but all together by few (a name and its last digits) is still found
// through them.
constexpr int kCommonPiece = 5000;
// A piece held by no more goods than this needs no rarer one.
constexpr int kRarePiece = 50;
// The pieces counted at most, from the end of the text: the first ones of a longer text were
// counted common while it was typed (a shop's names share their first characters).
constexpr int kPiecesCounted = 4;
// The count a keystroke takes a piece to at most: a piece held by more goods still gives the
// first screen along its key, and is counted on only when the rest of its goods are asked for.
// A rare piece's goods lie each on its own page of pieces: counting a thousand costs a keystroke
// some 5 ms on a large shop, several times reading the screen's rows; a few screens' worth
// tells the pieces apart that the first screen is read along.
constexpr int kScreenPiece = 250;
// The entries of a text's last piece its first screen is guessed from before any piece is
// counted: two screens' worth, so that a guess that fails costs little.
constexpr int kGuessedEntries = 100;
// The most values one IN list takes.
constexpr int kListLength = 1000;

bool wide(uint c) { return c > 0x7F; }

// The length in characters of the piece starting at `i`: two when its first or second
// character is not ASCII, three otherwise.
qsizetype pieceLength(const QList<uint>& s, qsizetype i) {
    return wide(s[i]) || (i + 1 < s.size() && wide(s[i + 1])) ? 2 : 3;
}

QString text(const QList<uint>& s, qsizetype from, qsizetype length) {
    const auto part = s.mid(from, length);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
}

bool firebird() { return AppSetup.IsFirebird(); }

// The goods' pieces: unscoped.
const TextPieceTable kGoodsPieces{QStringLiteral("aMateGram"), QStringLiteral("Material_ID"), QString(), {}};

// The rows a piece is held by, counted up to `most` (read in key order, so no more than that
// are read; bound, so that every count shares one statement), unless the counts kept tell.
QString keptAs(const QString& piece, bool start, const TextPieceTable& table) {
    QString kept = table.table;
    for (const QVariant& v : table.scopeValues) kept += '|' + v.toString();
    return kept + (start ? QStringLiteral("^") : QStringLiteral("=")) + piece;
}

int pieceRows(const QString& piece, bool start, const TextPieceTable& table, TextPieceCounts* counts, int most = kCommonPiece) {
    const QString kept = keptAs(piece, start, table);
    int rows = 0;
    if (counts && counts->Known(kept, most, rows)) return rows;
    QVariantList values{most};
    values += table.scopeValues;
    QString condition = table.scope;
    if (!start) {
        condition += QStringLiteral(" Gram = ?");
        values << piece;
    } else if (firebird()) {
        condition += QStringLiteral(" Gram starting with ?");
        values << piece;
    } else {
        condition += LikePattern(QStringLiteral("Gram"), LikeEscaped(piece) + '%', values);
    }
    const QString sql = QStringLiteral("select count(*) from (select ") +
                        (firebird() ? QStringLiteral("first (?) ") : QStringLiteral("top (?) ")) + table.key +
                        QStringLiteral(" from ") + table.table + QStringLiteral(" where ") + condition +
                        QStringLiteral(" order by Gram, ") + table.key + QStringLiteral(") q");
    const QList<QVariantList> r = SqlRows(MainDatabase(), sql, values, 1);
    rows = r.isEmpty() ? 0 : r.first().value(0).toInt();
    if (counts) counts->Keep(kept, rows, most);
    return rows;
}

// The rarest piece of a typed text, each piece counted no further than `bound` (or half the rows of
// the rarest found so far, below it).  A piece held by more goods than `bound` is taken as held
// by `bound`: several such pieces are told apart only by a count up to a higher bound.
TextPieceDriver rarestPiece(const QString& typed, const TextPieceTable& table, TextPieceCounts* counts, int bound) {
    const GoodsTextPieces pieces = GoodsTextPiecesOf(typed);
    if (pieces.whole.isEmpty()) return {pieces.start, true, pieceRows(pieces.start, true, table, counts), {}};
    // Until a rarer one is found, the last piece: the end of a text tells names apart most.
    TextPieceDriver best{pieces.whole.last(), false, bound, {}};
    QList<std::pair<int, QString>> counted;
    for (auto p = pieces.whole.crbegin(); p != pieces.whole.crend() && best.rows > kRarePiece && counted.size() < kPiecesCounted;
         ++p) {
        // Once a piece is rare enough to drive the search, another is taken only when it holds
        // at most half as many rows: it is counted no further, so counting it costs no more
        // than it could save.
        const int most = best.rows >= bound ? bound : std::max(best.rows / 2, 1);
        const int n = pieceRows(*p, false, table, counts, most);
        counted.append({n, *p});
        if (n < std::min(best.rows, most)) best = {*p, false, n, {}};
    }
    std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [rows, piece] : counted) {
        int known = 0;
        const bool common = rows >= kCommonPiece ||
                            (counts && counts->Known(keptAs(piece, false, table), kCommonPiece, known) && known >= kCommonPiece);
        if (piece != best.piece && !common) best.others << piece;
    }
    return best;
}

bool isName(const QString& column) { return column.compare(QLatin1String("Material_Name"), Qt::CaseInsensitive) == 0; }
}  // namespace

QString GoodsTextPages::copyChecks(const QString& text, bool pieceIsText, QVariantList& values) const {
    // Each search copy is looked up only where the one before did not hold the text: the name
    // first where the text is not plain ASCII (short codes seldom are), else the short code.
    QStringList abbr, name;
    QVariantList abbrValues, nameValues;
    for (const GoodsTextAlternative& a : alternatives_) {
        if (a.text != text) continue;
        if (isName(a.column)) name << LikeCondition(QStringLiteral("n.Material_Name"), text, nameValues);
        else abbr << LikeCondition(QStringLiteral("a.M_Abbr"), text, abbrValues);
    }
    auto lookUp = [](const QString& table, const QString& alias, const QStringList& checks) {
        return QStringLiteral("exists (select * from ") + table + ' ' + alias + QStringLiteral(" where ") + alias +
               QStringLiteral(".Material_ID = c.Material_ID and (") + checks.join(QStringLiteral(" or ")) + QStringLiteral("))");
    };
    // A text that is one whole piece is held by every goods whose name or short code holds the
    // piece: where both are searched for it, the piece's entries need no check.  Not with a
    // blank in it: a piece compares equal to one with trailing blanks.
    if (pieceIsText && !abbr.isEmpty() && !name.isEmpty() && !text.contains(' ')) return QString();
    QStringList copies;
    const bool nameFirst = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x7F; });
    if (nameFirst && !name.isEmpty()) copies << lookUp(QStringLiteral("aMateName"), QStringLiteral("n"), name), values += nameValues;
    if (!abbr.isEmpty()) copies << lookUp(QStringLiteral("aMateAbbr"), QStringLiteral("a"), abbr), values += abbrValues;
    if (!nameFirst && !name.isEmpty()) copies << lookUp(QStringLiteral("aMateName"), QStringLiteral("n"), name), values += nameValues;
    return copies.join(QStringLiteral(" or "));
}

GoodsTextPieces GoodsTextPiecesOf(const QString& typed) {
    const QList<uint> s = typed.toUcs4();
    GoodsTextPieces pieces;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const qsizetype n = pieceLength(s, i);
        if (i + n <= s.size() && !pieces.whole.contains(text(s, i, n))) pieces.whole << text(s, i, n);
    }
    if (pieces.whole.isEmpty()) pieces.start = typed;
    return pieces;
}

QStringList GoodsTextPiecesKept(const QString& value) {
    const QList<uint> s = value.toUcs4();
    QStringList kept;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QString piece = text(s, i, pieceLength(s, i));
        if (!kept.contains(piece)) kept << piece;
    }
    return kept;
}

bool TextPieceCounts::Known(const QString& piece, int most, int& rows) const {
    const auto c = counts_.constFind(piece);
    if (c == counts_.constEnd() || (!c->exact && c->rows < most)) return false;
    rows = std::min(c->rows, most);
    return true;
}

void TextPieceCounts::Keep(const QString& piece, int rows, int most) {
    Count& c = counts_[piece];
    if (c.exact) return;
    c.exact = rows < most;
    c.rows = std::max(c.rows, rows);
}

TextPieceDriver RarestTextPiece(const QString& typed, const TextPieceTable& table, TextPieceCounts* counts) {
    return rarestPiece(typed, table, counts, kCommonPiece);
}

bool TextPieceDriver::Common() const { return rows >= kCommonPiece; }

GoodsTextHits FindGoodsByText(const QList<GoodsTextAlternative>& alternatives, TextPieceCounts* counts) {
    GoodsTextPages search(alternatives, counts);
    GoodsTextHits hits;
    if (!search.Narrow()) return hits;
    try {
        hits.ids = search.NextPage(0);
    } catch (const SqlError& e) {
        // The callers' conditions find the same goods by reading every row: slower, not wrong,
        // so the operator is not stopped, but the log says why the search was slow.
        if (MVars) WriteErrorLog(e.sql, QStringLiteral("  ") + e.message);
        return hits;
    }
    hits.narrow = true;
    return hits;
}

QList<GoodsTextAlternative> GoodsAbbrAlternatives(const QString& typed) {
    QList<GoodsTextAlternative> alternatives;
    if (firebird()) alternatives << GoodsTextAlternative{QStringLiteral("M_Abbr"), typed};
    alternatives << GoodsTextAlternative{QStringLiteral("M_Abbr"), typed.toUpper()};
    if (SysPara.CnAbbrLook.on()) alternatives << GoodsTextAlternative{QStringLiteral("Material_Name"), typed};
    return alternatives;
}

GoodsTextPages::GoodsTextPages(const QList<GoodsTextAlternative>& alternatives, TextPieceCounts* counts, bool firstScreen)
    : alternatives_(alternatives) {
    // One driven part for each text typed (the text as typed and in capitals, say); each
    // part checks the alternatives of its own text on the search copies of the goods found.
    QStringList texts;
    for (const GoodsTextAlternative& a : alternatives)
        if (!a.text.isEmpty() && !texts.contains(a.text)) texts << a.text;
    if (texts.isEmpty()) return;
    try {
        for (const QString& t : texts) {
            // A text of one whole piece has no rarer piece to choose: its first screen is read
            // along it at once, and it is counted only when the rest is asked for (where the
            // text is also searched in capitals, a count of none spares reading it at all).
            const QStringList whole = GoodsTextPiecesOf(t).whole;
            const TextPieceDriver d = firstScreen && texts.size() == 1 && whole.size() == 1
                                          ? TextPieceDriver{whole.first(), false, kScreenPiece, {}}
                                          : rarestPiece(t, kGoodsPieces, counts, firstScreen ? kScreenPiece : kCommonPiece);
            // A common piece still gives the first pages of its goods in its key's order, but
            // not the start of common pieces, whose goods would all be read and sorted first.
            if (d.Common()) common_ = true;
            if (d.Common() && d.start) {
                parts_.clear();
                return;
            }
            // A text whose piece no goods holds finds none: it has no part to read.
            if (d.rows == 0) continue;
            Part part = partOf(t, d);
            part.settled = d.start || d.rows < (firstScreen ? kScreenPiece : kCommonPiece) || d.Common();
            if (!part.settled) unsettled_ = true;
            parts_ << part;
        }
    } catch (const SqlError& e) {
        if (MVars) WriteErrorLog(e.sql, QStringLiteral("  ") + e.message);
        parts_.clear();
        return;
    }
    narrow_ = !common_ && !unsettled_;
    end_ = parts_.isEmpty();
}

GoodsTextPages::GoodsTextPages(const QList<GoodsTextAlternative>& alternatives, GuessLastPiece, TextPieceCounts* counts)
    : alternatives_(alternatives) {
    QStringList texts;
    for (const GoodsTextAlternative& a : alternatives)
        if (!a.text.isEmpty() && !texts.contains(a.text)) texts << a.text;
    if (texts.size() != 1) return;
    const QStringList whole = GoodsTextPiecesOf(texts.first()).whole;
    if (whole.size() < 2) return;
    // Whether any goods holds the last piece (one index entry read): a piece no goods holds (a
    // mistyped name) ends the search at once, with no list to read.
    int entries = 0;
    try {
        entries = pieceRows(whole.last(), false, kGoodsPieces, counts, 1);
    } catch (const SqlError& e) {
        if (MVars) WriteErrorLog(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    narrow_ = end_ = entries == 0;
    if (end_) return;
    Part part = partOf(texts.first(), TextPieceDriver{whole.last(), false, kGuessedEntries, {}});
    // The piece's first entries only, in its key's order: the page is the first goods of the
    // text among them when there are enough (every goods holding the text holds the piece).
    part.from.replace(QLatin1String(" from aMateGram c "),
                      QStringLiteral(" from (select first %1 g.Gram, g.Material_ID from aMateGram g where g.Gram = ? "
                                     "order by g.Gram, g.Material_ID) c ").arg(kGuessedEntries));
    part.from.replace(QLatin1String(" where c.Gram = ?"), QLatin1String(" where 1=1"));
    part.settled = false;
    part.few = false;   // the piece is not counted
    part.inOrder = true;   // the first goods checked come first: no more than a page is checked
    unsettled_ = true;
    parts_ << part;
}

GoodsTextPages::Part GoodsTextPages::partOf(const QString& text, const TextPieceDriver& d) const {
    // Each part checks the alternatives of its own text on the search copies of the goods found.
    Part part;
    part.text = text;
    part.from = QStringLiteral(" c.Material_ID from aMateGram c where ");
    part.wholePiece = !d.start;
    // Counted below the screen's bound, the piece's entries are known to be few.
    part.few = !d.start && d.rows < kScreenPiece;
    if (!d.start) {
        part.from += QStringLiteral("c.Gram = ?");
        part.values << d.piece;
    } else if (firebird()) {
        part.from += QStringLiteral("c.Gram starting with ?");
        part.values << d.piece;
    } else {
        part.from += LikePattern(QStringLiteral("c.Gram"), LikeEscaped(d.piece) + '%', part.values);
    }
    // The goods that lack the next rarest piece are passed over on the piece rows read already
    // (a goods item's pieces lie together) before their search copies are read.  A piece that
    // many goods hold is not looked up: it passes over too few to pay for the look-ups; nor is
    // any where the driving piece's entries are few: each look-up costs as much as reading the
    // search copy it would spare.
    if (!d.others.isEmpty() && !part.few) {
        part.from += QStringLiteral(" and exists (select * from aMateGram o where o.Gram = ? and o.Material_ID = c.Material_ID)");
        part.values << d.others.first();
    }
    const QString checks = copyChecks(text, !d.start && d.piece == text, part.values);
    if (!checks.isEmpty()) part.from += QStringLiteral(" and (") + checks + ')';
    return part;
}

bool GoodsTextPages::Settle(TextPieceCounts* counts) {
    if (end_) return true;
    if (!unsettled_) return narrow_;
    unsettled_ = false;
    try {
        for (Part& part : parts_) {
            if (part.settled) continue;
            const TextPieceDriver d = rarestPiece(part.text, kGoodsPieces, counts, kCommonPiece);
            if (d.Common()) {
                common_ = true;
                break;
            }
            part = partOf(part.text, d);
            part.settled = true;
        }
    } catch (const SqlError& e) {
        // The callers' conditions find the same goods by reading every row: slower, not wrong.
        if (MVars) WriteErrorLog(e.sql, QStringLiteral("  ") + e.message);
        common_ = true;
    }
    narrow_ = !common_;
    return narrow_;
}

QStringList GoodsTextPages::NextPage(int rows) {
    if (parts_.isEmpty() || end_ || (!narrow_ && rows < 1)) return {};
    // Each part's next codes in their key order; a goods found by several parts, or by a
    // piece start more than once, is listed once.  The page ends where the shortest part
    // read up to it ends, so no goods of a later page comes before one of this page.
    QStringList ids;
    QString bound;
    bool more = false;
    for (const Part& part : parts_) {
        QVariantList values;
        const QString sql = pageOf(part, rows, values);
        const QList<QVariantList> found = SqlRows(MainDatabase(), sql, values);
        for (const QVariantList& row : found) ids << row.value(0).toString().trimmed();
        if (rows > 0 && found.size() >= rows) {
            const QString partLast = found.last().value(0).toString().trimmed();
            if (!more || partLast < bound) bound = partLast;
            more = true;
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (more) ids.erase(std::upper_bound(ids.begin(), ids.end(), bound), ids.end());
    else end_ = true;
    if (!ids.isEmpty()) last_ = ids.last();
    return ids;
}

QString GoodsTextPages::pageOf(const Part& part, int rows, QVariantList& values) const {
    // One text for every page of the part, the first one too (after no code), so that the
    // statement is prepared once.
    values = part.values;
    QString sql = QStringLiteral("select ");
    if (rows > 0) sql += (firebird() ? QStringLiteral("first ") : QStringLiteral("top ")) + QString::number(rows);
    sql += part.from + QStringLiteral(" and c.Material_ID > ?");
    values << (last_.isEmpty() ? QStringLiteral("") : last_);   // an empty text, not a null
    // A whole piece's goods in code order are its key's order: the page reads only its own
    // entries (ordered by the code alone, the engine walks the code index over every goods
    // item's pieces from the last code to the page's last).
    if (part.inOrder) return sql;
    return sql + (part.wholePiece ? QStringLiteral(" order by c.Gram, c.Material_ID") : QStringLiteral(" order by c.Material_ID"));
}

bool GoodsTextPages::RestInOne() const { return narrow_ && !end_ && parts_.size() == 1 && parts_.first().few; }

QString GoodsTextPages::NextPageCodes(int rows, QVariantList& values) const {
    if (parts_.size() != 1 || end_ || rows < 1) return QString();
    return pageOf(parts_.first(), RestInOne() ? 0 : rows, values);
}

void GoodsTextPages::PageRead(const QStringList& ids, int rows) {
    if (RestInOne()) end_ = true;
    else if (ids.size() < rows) return;
    if (!ids.isEmpty()) last_ = ids.last();
}

QString GoodsCodeCondition(const QStringList& ids, QVariantList& values, const QString& column) {
    // Nothing found: the key bound lets the engine stop at once; "1=0" alone is checked row by
    // row, which reads the whole list in its order.
    if (ids.isEmpty()) return QStringLiteral(" and ") + column + QStringLiteral(" = '' and 1=0 ");
    QStringList lists;
    for (qsizetype from = 0; from < ids.size(); from += kListLength) {
        const QStringList part = ids.mid(from, kListLength);
        for (const QString& id : part) values << id;
        lists << column + QStringLiteral(" in (") + QStringList(QList<QString>(part.size(), QStringLiteral("?"))).join(',') + ')';
    }
    return QStringLiteral(" and (") + lists.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}
