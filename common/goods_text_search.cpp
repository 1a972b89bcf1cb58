#include "common/goods_text_search.h"

#include "common/sql_conditions.h"
#include "core/app_setup.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"

#include <QSet>
#include <algorithm>

namespace {
// A piece held by more goods than this is common: a search driven by it reads too many rows.
constexpr int kCommonPiece = 3000;
// A piece held by no more goods than this needs no rarer one.
constexpr int kRarePiece = 50;
// The pieces counted at most, from the end of the text: the first ones of a longer text were
// counted common while it was typed (a shop's names share their first characters).
constexpr int kPiecesCounted = 4;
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

// The goods rows a piece is held by, counted up to kCommonPiece (read in key order, so no
// more than that are read).
int pieceRows(const QString& piece, bool start) {
    QVariantList values;
    QString condition;
    if (!start) {
        condition = QStringLiteral("Gram = ?");
        values << piece;
    } else if (firebird()) {
        condition = QStringLiteral("Gram starting with ?");
        values << piece;
    } else {
        condition = LikePattern(QStringLiteral("Gram"), LikeEscaped(piece) + '%', values);
    }
    const QString rows = QString::number(kCommonPiece);
    const QString sql = QStringLiteral("select count(*) from (select ") +
                        (firebird() ? QStringLiteral("first ") + rows : QStringLiteral("top ") + rows) +
                        QStringLiteral(" Material_ID from aMateGram where ") + condition +
                        QStringLiteral(" order by Gram, Material_ID) q");
    const QList<QVariantList> r = SqlRows(MainDatabase(), sql, values, 1);
    return r.isEmpty() ? 0 : r.first().value(0).toInt();
}

// The piece of a typed text that the fewest goods hold, and how many hold it.
struct Driver {
    QString piece;
    bool start = false;
    int rows = 0;
};
Driver rarestPiece(const QString& typed) {
    const GoodsTextPieces pieces = GoodsTextPiecesOf(typed);
    if (pieces.whole.isEmpty()) return {pieces.start, true, pieceRows(pieces.start, true)};
    Driver best;
    best.rows = kCommonPiece + 1;
    int counted = 0;
    for (auto p = pieces.whole.crbegin(); p != pieces.whole.crend() && best.rows > kRarePiece && counted++ < kPiecesCounted;
         ++p) {
        const int n = pieceRows(*p, false);
        if (n < best.rows) best = {*p, false, n};
    }
    return best;
}

GoodsTextHits findByPieces(const QList<GoodsTextAlternative>& alternatives);

QString copyColumn(const QString& column) {
    return column.compare(QLatin1String("Material_Name"), Qt::CaseInsensitive) == 0 ? QStringLiteral("n.Material_Name")
                                                                                     : QStringLiteral("a.M_Abbr");
}
}  // namespace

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

GoodsTextHits FindGoodsByText(const QList<GoodsTextAlternative>& alternatives) {
    try {
        return findByPieces(alternatives);
    } catch (const SqlError& e) {
        // The callers' conditions find the same goods by reading every row: slower, not wrong,
        // so the operator is not stopped, but the log says why the search was slow.
        if (MVars) MVars->WriteErrorLog(e.sql, QStringLiteral("  ") + e.message);
        return {};
    }
}

namespace {
GoodsTextHits findByPieces(const QList<GoodsTextAlternative>& alternatives) {
    // One driven part for each text typed (the text as typed and in capitals, say); each
    // part checks the alternatives of its own text on the search copies of the goods found.
    QStringList texts;
    for (const GoodsTextAlternative& a : alternatives)
        if (!a.text.isEmpty() && !texts.contains(a.text)) texts << a.text;
    if (texts.isEmpty()) return {};
    QStringList parts;
    QVariantList values;
    for (const QString& t : texts) {
        const Driver d = rarestPiece(t);
        if (d.rows >= kCommonPiece) return {};
        QString part = QStringLiteral("select c.Material_ID from aMateGram c "
                                      "left join aMateAbbr a on a.Material_ID = c.Material_ID "
                                      "left join aMateName n on n.Material_ID = c.Material_ID where ");
        if (!d.start) {
            part += QStringLiteral("c.Gram = ?");
            values << d.piece;
        } else if (firebird()) {
            part += QStringLiteral("c.Gram starting with ?");
            values << d.piece;
        } else {
            part += LikePattern(QStringLiteral("c.Gram"), LikeEscaped(d.piece) + '%', values);
        }
        QStringList checks;
        for (const GoodsTextAlternative& a : alternatives)
            if (a.text == t) checks << LikeCondition(copyColumn(a.column), t, values);
        parts << part + QStringLiteral(" and (") + checks.join(QStringLiteral(" or ")) + ')';
    }
    // A union lists each goods once, also one found by several pieces or texts.
    QString sql = parts.join(QStringLiteral(" union "));
    if (parts.size() == 1) sql.replace(0, 6, QStringLiteral("select distinct"));
    GoodsTextHits hits;
    for (const QVariantList& row : SqlRows(MainDatabase(), sql, values)) hits.ids << row.value(0).toString().trimmed();
    hits.narrow = true;
    std::sort(hits.ids.begin(), hits.ids.end());
    return hits;
}
}  // namespace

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
