#pragma once
#include "layouts/engine/report.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <utility>
#include <functional>
#include <map>
#include <vector>

// The bill layouts: each report is a description (paper, head texts, columns, footer texts)
// that one builder turns into a banded report, plus the handlers that differ. A layout is an
// object for one print, never a window.

enum class TCellFormat { Text, Qty, Amt, AmtSep };

// Font size by the GBK byte length of the text: the first rule whose `bytes` the text reaches
// applies; shorter texts keep the column's size. A sticky cell keeps a smaller size once set.
struct TFontRule {
    int bytes;
    double size;
};

class TBillLayout;

// Page lengths in millimetres by goods lines a page.
using TPageLengths = std::map<int, double>;

struct TLayoutColumn {
    const char* name;          // the cell's item name
    const char* caption;       // "%g" stands for the goods word
    const char* field;         // column of the rows; empty when `value` gives the text
    double width;              // relative width
    TCellFormat format = TCellFormat::Text;
    bool price = false;        // emptied when prices are not printed
    int align = 0;             // 0 left, 1 centre, 2 right; numbers are right-aligned
    std::vector<TFontRule> rule = {};
    bool sticky = false;
    bool wrap = false;
    std::function<QString(TBillLayout&)> value = {};
};

// A text of the head or the footer: its item name, its design text, its row and its place on
// the row (left and width in millimetres of the printable width; width 0: to the row's end).
struct TLayoutText {
    const char* name;
    const char* text;
    int row;
    double left;
    double width = 0;
    int align = 0;
};

// Four signatures on footer row `row`, each starting a quarter of the printable width `w` further
// and `cell` of it wide (the last to the row's end): the item name and caption of each.
struct TSigner {
    const char* name;
    const char* caption;
};
std::vector<TLayoutText> SignatureQuarters(int row, double w, const TSigner (&signers)[4], double cell = 0.24);
// The texts of `a`, then those of `b`.
std::vector<TLayoutText> Joined(std::vector<TLayoutText> a, const std::vector<TLayoutText>& b);

// A summed column: its cells, its page-subtotal label and its total label.
struct TSumColumn {
    const char* column;
    const char* subtotalName;
    const char* totalName;
};

// Heights of the bands' rows in millimetres.
struct TBandSizes {
    double title = 9, headRow = 5.5, caption = 7, footRow = 5.5, textRow = 5, tail = 9, brand = 4.5;
};

struct TBillLayoutSpec {
    const char* form;             // the layout form class
    const char* report;           // the report's name
    const char* designTitle;
    double widthMm, lengthMm;     // custom paper, portrait
    double top, bottom, left, right;
    const char* previewPaper;     // the paper name handed to the preview
    double fontSize;
    double rowMm;                 // height of a goods line
    const char* titleName;
    std::vector<TLayoutText> head;
    std::vector<TLayoutColumn> columns;
    // Footer: the subtotal row and the total row (the sums under their columns, the amount in
    // capitals before them), then the texts, the tail, the brand and the page number. A layout
    // without page subtotals has no subtotal caption; one without tail or brand leaves them out.
    const char* subtotalCaption;  // "本页小计" or "小计"; nullptr: no subtotal row
    std::vector<TSumColumn> sums; // quantity first, then amount, then any others
    const char* capitalsName;
    std::vector<TLayoutText> foot;
    const char* tailName;
    const char* brandName;
    const char* pageNoName;
    const char* pageCountName;
    TBandSizes sizes = {};
    // The total row printed once after the last line (a summary band under this caption)
    // instead of on every page's footer.
    const char* summaryCaption = nullptr;
    // The caption of the total row ("总计", "合    计", …).
    const char* totalCaption = "总计";
    // Filler lines print as empty space, without the rules of a line.
    bool plainFillers = false;
};

// Sums of the pages of a row-fed report: page n holds rows (n−1)·R … n·R−1 of R rows a page;
// the totals cover every row, whatever the page count.
struct TPageSums {
    std::vector<double> page;   // index 1 … pages
    double total = 0;
    int counter = 1;            // the page whose subtotal prints next
    double at(int n) const { return n >= 1 && n < int(page.size()) ? page[size_t(n)] : 0.0; }
};

class TBillLayout {
public:
    TBillLayout(const TBillLayoutSpec& spec, const QString& goodsWord, const QStringList& hiddenColumns = {});

    const TBillLayoutSpec& spec() const { return spec_; }
    TReport report;
    TRowSet rows;

    // Paging members, written by the print routine.
    int RowsPerPage = 0;
    int PageCount = 0;
    int FillRows = 0;
    bool nonePrice = false;
    // Members some layout forms add: the warehouse in the package column, the one quality text
    // of every line ("-1": each line's own), and the dialog options the layout's handlers follow.
    bool StoreInPackColumn = false;
    QString QualityText = QStringLiteral("-1");
    QStringList options;
    QHash<QString, QString> lookups;   // values looked up once a print (goods flags)
    bool option(const char* name) const { return options.contains(QString::fromLatin1(name)); }

    TReportItem& at(const QString& name) { return report.at(name); }
    TReportItem* item(const QString& name) { return report.item(name); }
    void setText(const QString& name, const QString& text) { at(name).text = text; }
    // The text a cell of the row being fed already holds.
    QString cellText(const QString& name);
    void moveOff(const QString& name) { if (TReportItem* i = item(name)) i->moveOff(); }
    bool hasColumn(const QString& name) const;
    double detailHeight() const;
    double bandHeight(TBandKind kind) const;

    // Sums a column of the rows into page sums (by `RowsPerPage` and `PageCount`).
    TPageSums sumPages(const std::function<double(const TRowSet&)>& value);
    // The usual page sums: quantity and amount, and their totals written into the total labels.
    void sumOutPages(const QString& qtyField = QStringLiteral("PerOut_Num"), const QString& amtField = QStringLiteral("CurOut_Amt"));
    // The least page length (mm) that holds the head, `rows` goods lines and the footer.
    double lengthFor(int rows) const;
    // Fits the bands to the pages the bill prints on: each count of lines fills a page of its
    // length and no more. A goods line is no taller than the lengths grow a line; the head and
    // the footer (with the total after the last line, `withSummary`) are squeezed to what the
    // tightest page leaves them, their texts smaller where needed.
    void fitTo(const TPageLengths& lengths, bool withSummary = false);
    // A subtotal label prints the sums of its pages in order.
    void bindSubtotal(const QString& name, TPageSums& sums, const std::function<QString(double)>& format);
    TPageSums qtySums, amtSums;
    std::deque<TPageSums> extraSums;   // more columns on some layouts (stable addresses)

private:
    bool feed();
    void build(const QStringList& hidden);
    TBillLayoutSpec spec_;
    std::vector<const TLayoutColumn*> columns_;
    std::vector<TReportItem*> cells_;
    std::vector<double> stickySize_;
    std::vector<std::pair<TReportItem*, double>> detailLines_;   // the rules of a line, at their places
};
