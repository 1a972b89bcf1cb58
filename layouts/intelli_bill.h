#pragma once
#include "layouts/engine/report.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The sales-out bill the shop lays out itself (智能样式): which head fields, table columns and tail
// fields print where, the paper, the areas and the row size. Values are kept as the designer's
// texts; the report checks them before it is built.

struct TIntelliSlot {
    QString caption, field, left, top;   // a head or tail field at (left, top) pixels of its area
};
struct TIntelliColumn {
    QString caption, field, width;       // "标题@数据": the heading, then the text of every row
};
struct TIntelliLayout {
    std::array<TIntelliSlot, 9> head;
    std::array<TIntelliColumn, 14> body;
    std::array<TIntelliSlot, 6> tail;
    QString pageWidth, pageLength, headLength, tailLength, tailTop, titleTop, rowHeight;
    QString topMargin, bottomMargin, leftMargin, rightMargin;
    QString title, tailNote;
};

// The items of the field lists (each starting with the empty "not used" item).
QStringList IntelliHeadFields();
QStringList IntelliTailFields();
struct TIntelliBodyField {
    QString item;     // what the designer shows
    QString column;   // the column of the document rows it prints
};
// The column list: the goods word in two items; 剂型 only in the product series 1, 3 and 5.
std::vector<TIntelliBodyField> IntelliBodyFields(const QString& goodsWord, const QString& series);
QStringList IntelliRowSizes();

// The layout a shop starts from.
TIntelliLayout IntelliFactoryLayout(const QString& goodsWord);

// The settings file (sections Head, Tail, Body, Page; keys the designer's control names) and the
// title and tail note files in `folder`: read (false: no settings file, the layout untouched)
// and written. A field that is not an item of its list reads as none.
bool ReadIntelliLayout(TIntelliLayout& layout, const QString& folder, const QString& goodsWord, const QString& series);
void WriteIntelliLayout(const TIntelliLayout& layout, const QString& folder);

// The printed bill: built from a layout over the rows of one document.
class TIntelliBill {
public:
    TIntelliBill(const TIntelliLayout& layout, const QString& goodsWord, const QString& series);

    TReport report;
    TRowSet rows;
    bool nonePrice = false;
    QString maker, companyTel, companyFax;

    // Lines a page, pages and blank lines on the last page; page sums of quantity and amount.
    int RowsPerPage = 0;
    int PageCount = 0;
    int FillRows = 0;
    std::vector<double> pageQty, pageAmt;
    int qtyPos = 1, amtPos = 1;

    // What is wrong with the layout's numbers ("" when it can be built), and the lines a page it gives.
    static QString Check(const TIntelliLayout& layout, int* rowsPerPage = nullptr);
    // Lays the report out over `rows`; false (with the reason in `error`) when the layout can't be built.
    bool Build(QString& error);

private:
    struct Cell {
        QString column;
        TReportItem* item;
        QString constant;   // the data part of a custom column's caption
    };
    void placeHead(const QString& item, const QString& value);
    void placeTail(const QString& item, const QString& value);
    TReportItem& add(TReportBand& band, const QString& name, double left, double top, double width, double height, double size);
    TReportItem& line(TReportBand& band, const QString& name, double x1, double y1, double x2, double y2);
    QString cellText(const Cell& c) const;
    bool feed();

    TIntelliLayout layout_;
    QString goodsWord_, series_;
    std::vector<Cell> cells_;
};
