#pragma once
#include <QColor>
#include <Qt>

// A column's role in a grid document: every operation reaches a column through its role, and a
// role the document has no column for reads empty and ignores writes.  The design itself reaches
// the roles below, the goods line every document has; a document declares its own further roles,
// from kFirstDocumentRole on, beside its configuration.
using GridRole = int;
constexpr GridRole iBar_No = 0, iID = 1, iName = 2, iPattern = 3, iUnit = 4, iColor = 5, iCreate_Addr = 6,
                   iStorePos_Name = 7, iStorePos_ID = 8, iNum = 9, iUnitPrice = 10, iAmt = 11, iRemain_Num = 12,
                   iRow_Remark = 13,
                   iList_No = 14,   // the saved row's key: a row with one is saved
                   kFirstDocumentRole = 15;

// How the operator fills a column.
enum class CellEntry {
    Computed,   // written by the window only
    Typed,      // free text
    Number,     // digits and one point
    Goods,      // a goods code: picked, or typed while the row has no goods
    Concise,    // typed in the concise mode only
    Store,      // picked only
    Date,       // the date keys only, and at most a full date
};

// One column of a grid document: its role, its key in ACol.ini (empty: not kept), its title
// ("{goods}" and "{addr}" stand for the goods word and the origin's title), its entry, its
// alignment, its text colour and the widest text it usually holds, which it is never narrower
// than (with its title).
struct GridColumn {
    GridRole role;
    const char* key;
    const char* title;
    CellEntry entry;
    Qt::Alignment align;
    QColor colour;
    const char* sample = "";
};

// The text colours and alignments of the document windows' columns.
namespace grid_column {
inline const QColor kBlue(Qt::blue), kGreen(0, 128, 0), kRed(Qt::red), kBlack(Qt::black), kNavy(0, 0, 128);
inline constexpr Qt::Alignment kL = Qt::AlignLeft | Qt::AlignVCenter, kR = Qt::AlignRight | Qt::AlignVCenter,
                               kC = Qt::AlignCenter;
}  // namespace grid_column
