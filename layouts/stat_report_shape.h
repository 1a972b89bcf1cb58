#pragma once
#include "layouts/bill_layout.h"

#include <functional>
#include <vector>

struct TsOperator;

// The shape every statistics report shares and the value rules of its cells: the title over
// the head line, the rows between rules, the totals after the last row under "合      计", and
// the page number, page count, maker and date at the foot of each page.
namespace stat_report {

// Names of the footer's labels.
struct FootNames {
    const char* maker;
    const char* date;
    const char* pageNo;
    const char* pageCount;
};

// A report of the form `form`; `portrait` A4 upright, else across. Columns, head texts and
// sums as the bill layouts take them.
TBillLayoutSpec Spec(const char* form, const char* report, const char* title, const char* titleName, bool portrait,
                     std::vector<TLayoutText> head, std::vector<TLayoutColumn> columns, std::vector<TSumColumn> sums,
                     FootNames foot);

using CellText = std::function<QString(TBillLayout&)>;

// The record number from 1.
QString RowNumber(TBillLayout& l);
// "0", "0.00" and "0.000" print empty (patterns, places of origin).
CellText ZeroBlank(const char* field);
// An amount the operator sees only with the right (P1 purchase prices, P2 sale amounts):
// "*" without it.
CellText Guarded(const char* field, bool TsOperator::*right);
QString GuardedText(double value, bool TsOperator::*right);

// The columns of the statistics reports: the row number; a text with its font rules (sticky:
// once smaller, smaller for the later rows too); "n fixed" (9 points from n bytes on, sticky);
// a centred text; a pattern or origin printing zeros empty; a quantity; an amount; a price or
// amount guarded by a right.
TLayoutColumn NumberColumn(const char* name);
TLayoutColumn TextColumn(const char* name, const char* caption, const char* field, double width, std::vector<TFontRule> rule = {},
                         bool sticky = false);
TLayoutColumn FixedColumn(const char* name, const char* caption, const char* field, double width, int bytes);
TLayoutColumn CentredColumn(const char* name, const char* caption, const char* field, double width);
TLayoutColumn ZeroBlankColumn(const char* name, const char* caption, const char* field, double width, std::vector<TFontRule> rule);
TLayoutColumn QtyColumn(const char* name, const char* caption, const char* field, double width);
TLayoutColumn AmountColumn(const char* name, const char* caption, const char* field, double width);
TLayoutColumn GuardedColumn(const char* name, const char* caption, const char* field, double width, bool TsOperator::*right);

// Font rules by GBK byte length: "a/b/c" gives 7, 8 and 9 points.
std::vector<TFontRule> Shrink(int at7, int at8, int at9);
std::vector<TFontRule> Shrink(int at8, int at9);

}  // namespace stat_report

namespace stat_report {

// The rule a total prints by, as its column's cells.
enum class Rule { Qty, Amt, P1, P2 };

// A total of the summary band: the sum of a field of every row, into a label.
struct Total {
    const char* field;
    const char* label;
    Rule rule;
};

// A statistics report: its layout and its totals.
struct Form {
    TBillLayoutSpec spec;
    std::vector<Total> totals;
};

// Sums the totals' fields over every row and writes them by their rules.
void WriteTotals(TBillLayout& layout, const std::vector<Total>& totals);
// Writes one total summed elsewhere by its rule.
void WriteTotal(TBillLayout& layout, const Total& total, double sum);

}  // namespace stat_report
