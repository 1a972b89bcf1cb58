#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The contains-search over the goods short codes and names, shared by the goods pickers and
// the goods dictionary.  The goods table's trigger keeps every piece of each name and short
// code by its key (aMateGram): two characters where a Chinese character begins the piece or
// follows its first character, three otherwise, shorter at the end of the text.  A typed text
// is held only by goods that hold all of its pieces, so the goods of its rarest piece are the
// only ones checked, whatever the number of goods.

// A column of the goods' search copies ("M_Abbr" or "Material_Name") and the text it must
// hold literally (LIKE '%text%', case as given).
struct GoodsTextAlternative {
    QString column;
    QString text;
};

// The pieces that every goods text holding `typed` holds too: its whole pieces; for a text
// shorter than one piece, none, and the text is the start of a piece held.
struct GoodsTextPieces {
    QStringList whole;
    QString start;
};
GoodsTextPieces GoodsTextPiecesOf(const QString& typed);
// Every piece a goods text is kept under, as the trigger writes them, each once.
QStringList GoodsTextPiecesKept(const QString& text);

// A table kept by a trigger with the pieces of another table's texts (column Gram) beside the
// key of their rows; `scope` (" ComUnit_ID = ? and ", with its values) narrows it to some rows.
struct TextPieceTable {
    QString table;
    QString key;
    QString scope;
    QVariantList scopeValues;
};
// The pieces a search field has counted while it stays open, each with its rows (or, where the
// count stopped at its bound, at least that many): a text typed key by key counts only the
// pieces its last keys made.  A count gone stale costs speed only, never a goods item: any
// piece of the text finds every goods holding it.
class TextPieceCounts {
public:
    // The rows holding `piece` counted up to `most`, when the counts kept tell it.
    bool Known(const QString& piece, int most, int& rows) const;
    void Keep(const QString& piece, int rows, int most);

private:
    struct Count {
        int rows = 0;
        bool exact = false;   // false: the count stopped there, more rows may hold the piece
    };
    QHash<QString, Count> counts_;
};

// The piece of a typed text that the fewest rows hold, and how many (counted up to the number
// beyond which a piece is common: a search it drove would read too many rows).  `start`: the
// text is shorter than a piece and starts the pieces held.  `counts` (optional): the counts kept
// for the table, used and added to.  Throws SqlError.
struct TextPieceDriver {
    QString piece;
    bool start = false;
    int rows = 0;
    // The text's other whole pieces counted and not known to be held by many goods, the rarest
    // first: a goods item that lacks one of them cannot hold the text.
    QStringList others;
    bool Common() const;
};
TextPieceDriver RarestTextPiece(const QString& typed, const TextPieceTable& table, TextPieceCounts* counts = nullptr);

// The goods holding any of the alternatives, by code in their order.  `narrow` is false when
// each piece of a typed text is held by many goods (the matches are many and dense): the rows
// are then better searched as they are read.
struct GoodsTextHits {
    bool narrow = false;
    QStringList ids;
};
GoodsTextHits FindGoodsByText(const QList<GoodsTextAlternative>& alternatives, TextPieceCounts* counts = nullptr);
// The alternatives a short code typed into a goods search stands for: as typed where case
// counts (Firebird), in capitals as short codes are kept, and the name when the short-code
// field looks up names too.
QList<GoodsTextAlternative> GoodsAbbrAlternatives(const QString& typed);

// The same goods read a page at a time in code order: a list ordered by code shows its first
// screen from the first page while the others wait to be scrolled to.  Each page reads only
// its own index entries, so the first screen costs the same however many goods match.
class GoodsTextPages {
public:
    // Finds the rarest piece of each text (with the counts kept, when given); a database error
    // leaves the search wide (the callers' conditions then find the same goods by reading every
    // row) and is logged.  `firstScreen`: the pieces are counted only as far as the first page
    // needs; Settle() counts on when the rest is asked for.
    GoodsTextPages(const QList<GoodsTextAlternative>& alternatives, TextPieceCounts* counts, bool firstScreen = false);
    // The first page only, guessed along the last piece of a text of several pieces, uncounted,
    // reading no more than a few screens of its goods; nothing to read (Guessed() false) for any
    // other text, and none at all (AtEnd()) where no goods holds the piece.
    // Settle() counts the pieces before the next page.
    struct GuessLastPiece {};
    GoodsTextPages(const QList<GoodsTextAlternative>& alternatives, GuessLastPiece, TextPieceCounts* counts);
    bool Guessed() const { return !parts_.isEmpty(); }
    // Every piece driving the search is rare: all the goods are found reading few rows.
    bool Narrow() const { return narrow_; }
    // The first pages are read along the pieces; whether all the goods are too, Settle() tells.
    bool FirstPagesOnly() const { return !narrow_ && !parts_.isEmpty(); }
    // Whether the pages give all the goods (the goods given so far were all there are, or every
    // text has a rare piece, counted on now where the first pages did not need it); false where
    // some text's pieces are each held by many goods: the callers' conditions then read the
    // rest faster.  Counts at most once; a database error is logged and leaves it false.
    bool Settle(TextPieceCounts* counts);
    // The next codes after those given so far, at most `rows` of them (all when rows < 1, only
    // of a narrow search); empty at the end.  Throws SqlError.
    QStringList NextPage(int rows);
    bool AtEnd() const { return end_; }
    // The statement of the next page's codes (its column Material_ID), for a caller that reads
    // the page's rows in the same statement: only where one text drives the search (else empty).
    // Where RestInOne(), the statement gives all the codes left, not a page.
    QString NextPageCodes(int rows, QVariantList& values) const;
    // One text drives the search along a piece of few entries: all its goods cost little more
    // to read than a page of them, and a short page then needs no second look.
    bool RestInOne() const;
    // The codes read through that statement have been given (all of them, where RestInOne()):
    // the next page follows them.  A page shorter than `rows` tells nothing otherwise (the
    // caller's conditions may have left codes out): its codes are read again by NextPage().
    void PageRead(const QStringList& ids, int rows);

private:
    struct Part {
        QString text;   // the text whose alternatives it checks
        QString from;   // the driven goods and their checks, as a where clause's start
        QVariantList values;
        bool wholePiece = false;   // driven by one whole piece (not by the start of several)
        bool settled = true;       // its piece's count tells whether it finds all its goods
        bool inOrder = false;      // read from entries already in code order: no sort
        bool few = false;          // its whole piece's entries are counted and few
    };
    Part partOf(const QString& text, const TextPieceDriver& driver) const;
    QString pageOf(const Part& part, int rows, QVariantList& values) const;
    // The alternatives of a text checked on the search copies of the goods row c; none where
    // `pieceIsText` (the text is the driving piece) already tells.
    QString copyChecks(const QString& text, bool pieceIsText, QVariantList& values) const;

    QList<GoodsTextAlternative> alternatives_;
    QList<Part> parts_;
    QString last_;
    bool narrow_ = false;
    bool common_ = false;
    bool unsettled_ = false;
    bool end_ = false;
};

// " and <column> in (?,…) " for the codes, in lists the engine takes (" and 1=0 " for none);
// adds the values.
QString GoodsCodeCondition(const QStringList& ids, QVariantList& values,
                           const QString& column = QStringLiteral("Material_ID"));
