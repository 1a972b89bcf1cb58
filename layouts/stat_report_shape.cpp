/*
 * Builds the layout specification shared by the statistics reports, together with the columns and
 * totals that go into it. A form passes Spec its columns: plain ones name a field, while computed
 * ones carry a callback that reads the layout's current row. Guarded columns and the P1 and P2
 * totals test the same member of the global CurOperator, so a sum is starred under the same right
 * as the cells above it. WriteTotals sums each field over the rows and hands the result to
 * WriteTotal, which formats it and sets the label.
 */
#include "layouts/stat_report_shape.h"

#include "common/value_format.h"
#include "core/operator.h"

namespace stat_report {

TBillLayoutSpec Spec(const char* form, const char* report, const char* title, const char* titleName, bool portrait,
                     std::vector<TLayoutText> head, std::vector<TLayoutColumn> columns, std::vector<TSumColumn> sums,
                     FootNames foot) {
    // The initialiser is positional, so its order must follow the members of TBillLayoutSpec.
    // Portrait gives 210 by 297, otherwise the two sides are swapped.
    TBillLayoutSpec s{form, report, title, portrait ? 210.0 : 297.0, portrait ? 297.0 : 210.0, 10, 10, 8, 8, "A4", 9, 6,
                      titleName, std::move(head), std::move(columns), nullptr, std::move(sums), nullptr,
                      {{foot.maker, "制 表 人：", 0, 0, 80}, {foot.date, "制表日期：", 0, 90, 80}}, nullptr, nullptr,
                      foot.pageNo, foot.pageCount};
    s.summaryCaption = "合      计";
    return s;
}

// The position counts from 0, so the first row prints 1.
QString RowNumber(TBillLayout& l) { return QString::number(l.rows.position() + 1); }

CellText ZeroBlank(const char* field) {
    // The lambda keeps the pointer, not the characters, so the field name must outlive the column;
    // string literals do.
    return [field](TBillLayout& l) { return ZeroToBlank(l.rows.text(QLatin1String(field))); };
}

QString GuardedText(double value, bool TsOperator::*right) {
    return CurOperator.*right ? FormatAmtSep(value) : QStringLiteral("*");
}

CellText Guarded(const char* field, bool TsOperator::*right) {
    // The right is tested at each call, not when the column is built. The forms are built once and
    // kept, so a test outside the lambda would freeze the rights of whoever was the operator then.
    return [field, right](TBillLayout& l) {
        return CurOperator.*right ? FormatAmtSep(l.rows.value(QLatin1String(field))) : QStringLiteral("*");
    };
}

using F = TCellFormat;

TLayoutColumn NumberColumn(const char* name) { return {name, "序号", "", 5, F::Text, false, 1, {}, false, false, RowNumber}; }
TLayoutColumn TextColumn(const char* name, const char* caption, const char* field, double width, std::vector<TFontRule> rule, bool sticky) {
    return {name, caption, field, width, F::Text, false, 0, std::move(rule), sticky};
}
TLayoutColumn FixedColumn(const char* name, const char* caption, const char* field, double width, int bytes) {
    return TextColumn(name, caption, field, width, {{bytes, 9}}, true);
}
TLayoutColumn CentredColumn(const char* name, const char* caption, const char* field, double width) {
    return {name, caption, field, width, F::Text, false, 1};
}
TLayoutColumn ZeroBlankColumn(const char* name, const char* caption, const char* field, double width, std::vector<TFontRule> rule) {
    return {name, caption, "", width, F::Text, false, 0, std::move(rule), false, false, ZeroBlank(field)};
}
TLayoutColumn QtyColumn(const char* name, const char* caption, const char* field, double width) { return {name, caption, field, width, F::Qty}; }
TLayoutColumn AmountColumn(const char* name, const char* caption, const char* field, double width) {
    return {name, caption, field, width, F::AmtSep};
}
TLayoutColumn GuardedColumn(const char* name, const char* caption, const char* field, double width, bool TsOperator::*right) {
    return {name, caption, "", width, F::Text, false, 2, {}, false, false, Guarded(field, right)};
}

// Thresholds go in from the longest text to the shortest: Shrink(35, 25, 21) becomes {35, 7}, {25,
// 8}, {21, 9}.
std::vector<TFontRule> Shrink(int at7, int at8, int at9) { return {{at7, 7}, {at8, 8}, {at9, 9}}; }
std::vector<TFontRule> Shrink(int at8, int at9) { return {{at8, 8}, {at9, 9}}; }

}  // namespace stat_report

namespace stat_report {

void WriteTotal(TBillLayout& layout, const Total& t, double sum) {
    QString text;
    // There is no default case, so a new Rule needs its own line here or its total prints as an
    // empty text.
    switch (t.rule) {
    case Rule::Qty: text = FormatQty(sum); break;
    case Rule::Amt: text = FormatAmtSep(sum); break;
    case Rule::P1: text = GuardedText(sum, &TsOperator::P1); break;
    case Rule::P2: text = GuardedText(sum, &TsOperator::P2); break;
    }
    layout.setText(QLatin1String(t.label), text);
}

void WriteTotals(TBillLayout& layout, const std::vector<Total>& totals) {
    // Each total makes its own pass over the rows, and just the grand total of the result is used.
    for (const Total& t : totals)
        WriteTotal(layout, t, layout.sumPages([&](const TRowSet& r) { return r.number(QLatin1String(t.field)); }).total);
}

}  // namespace stat_report
