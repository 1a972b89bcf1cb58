#pragma once
#include "layouts/bill_layout.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <initializer_list>
#include <functional>
#include <map>
#include <memory>

class TBillLayout;
class TRowSet;
struct TBillLayoutSpec;
class TPageStore;
class TReport;

// The steps that every bill print routine shares: the rows of the document, the title, the
// maker, the logo, the tail, the paging by the print mode and the output.

// The own-select statement over V_aOutMemo for one document (or a list of documents), values
// bound: the select text, the number condition, the unit, the rows left out, the grouping.
struct TOutStatement {
    QString sql;
    QVariantList values;
};
TOutStatement OutBillStatement(const QString& select, const QStringList& numbers, const QString& groupBy, const QString& orderBy);
// The rows of that statement; a plain grouped select is grouped as its lines are read.
bool OpenOutBillRows(TRowSet& rows, const QString& select, const QStringList& numbers, const QString& groupBy, const QString& orderBy);
// The statement of one stock-in document: the caller's base select over V_aAuditor (with the
// values bound in it) narrowed to the number and the unit (bound), then `tail` (the row
// condition and the order).
TOutStatement InBillStatement(const TOutStatement& base, const QString& number, const QString& tail);
// The numbers of a list as the query windows pass it: quoted, each followed by a comma.
QStringList BillNumberList(const QString& billNo);

// Opens the statement into the layout's rows; false after the failure was shown.
bool OpenBillRows(TBillLayout& layout, const TOutStatement& statement);
bool OpenRows(TRowSet& rows, const TOutStatement& statement);
// One row of a small lookup (a unit's or a client's particulars) by its bound values, by
// upper-case column name; empty values when there is none.
QHash<QString, QString> LookupRow(const QString& sql, const QVariantList& values);

// The dialog's title with the unit's name in front unless it holds it already.
QString TitleWithUnit(const QString& title);
// "前缀：" + the first row's value of `field` into a head label (the prefix alone without rows).
void HeadText(TBillLayout& layout, const QString& name, const char* prefix, const char* field);
struct THeadText {
    const char* name;
    const char* prefix;
    const char* field;
};
void HeadTexts(TBillLayout& layout, std::initializer_list<THeadText> texts);
// The dialog's tail into a tail label: two lines with a second that is not empty print smaller.
void SetBillTail(TBillLayout& layout, const QString& name, const QString& text);
// Logo of the dialog on the page header (or page footer) band, when its file exists.
void AddBillLogo(TBillLayout& layout);
void AddReportLogo(TReport& report);
// The same logo on a form's one band, whatever the dialog's band choice.
class TReportBand;
void AddLogoTo(TReportBand& band);
// "客户电话：" + the telephone of the first row's client into `name`, or the label off the page
// when the dialog hides telephones.
void ClientTelText(TBillLayout& layout, const QString& name);
// The salesperson word + "：" + the first row's salesperson where the parameter shows salespeople,
// else the label off the page.
void SellerText(TBillLayout& layout, const QString& name);
// "地址：" + the own unit's address and "电话：" + the dialog's service telephone, or the unit's
// own when that is empty.
void OwnAddressAndTel(TBillLayout& layout, const QString& addrName, const QString& telName);

// Paging by the print mode of the dialog: continuous paper (the page as long as the lines, at
// most MaxPageLen, the page footer printed once at the end), maximum rows (the dialog's count
// or `fixedRows` when above 0) or paper saving (`savingRows`). `lengths` are the pages by lines
// a page (a count without an entry keeps the layout's page); the bands are fitted to them and
// to the layout's own page for the routine's fixed counts, in every mode alike.
void PageBill(TBillLayout& layout, const TPageLengths& lengths, int fixedRows, int savingRows);
// `rows` lines a page, the last page filled with blank lines (one page of them when there are
// no lines); a page too short for them (a count the bands were not fitted to) grows: nothing
// is cut.
void PageFixedRows(TBillLayout& layout, int rows);

// Paging of a bill whose lines flow with the total after the last one (no filler lines, no page
// subtotals): continuous paper as PageBill; paper saving puts every line on one page of
// `saving(n)` mm, lines a page R on pages of `perPage(R, n)` mm; a length not given keeps the
// layout's page and lets the lines flow. The bands are fitted to both lengths, the total
// included.
using TListLength = std::function<double(int lines, int n)>;
void PageList(TBillLayout& layout, const TListLength& saving, const TListLength& perPage);

// What one sales-out style routine selects and how it pages.
struct TOutBillStyle {
    const char* select;
    const char* groupBy;
    TPageLengths lengths;
    int savingRows;            // lines a page in the paper-saving mode; 0: the dialog's count
};
// The start of a sales-out print: right "B2" (refused: nullptr), the layout with the dialog's
// ticked options and the style's rows (a failed statement is shown: nullptr).
std::unique_ptr<TBillLayout> OpenOutBill(const TBillLayoutSpec& spec, const TOutBillStyle& style, const QStringList& numbers,
                                         const QString& orderBy, const QStringList& hidden = {});
// The frame's steps around a sales-out routine's own head: right "B2", rows, title (with the
// unit's name), maker, logo, tail, paging, page sums (`sums`, else quantity and amount), output.
void PrintOutBill(const TBillLayoutSpec& spec, const TOutBillStyle& style, const QStringList& numbers, const QString& orderBy,
                  const std::function<void(TBillLayout&)>& fill, const QStringList& hidden = {}, int fixedRows = 0,
                  const std::function<void(TBillLayout&)>& sums = nullptr);

// Margins, page count text, brand; then printed (direct printing) or previewed. A preview
// offers the A4 re-print when `a4Reprint` is given.
void OutputBill(TBillLayout& layout, const std::function<void()>& a4Reprint = nullptr);
// A report printed (direct printing) or previewed on the named paper.
void OutputReport(TReport& report, const QString& paperName, const std::function<void()>& a4Reprint = nullptr);

// Labels whose long text prints smaller: 8, 9 or 10 points from the first GBK byte length each
// size needs; shorter texts keep the layout's size.
struct TShrinkRule {
    const char* name;
    int bytes8, bytes9, bytes10;
};
void ShrinkLabels(TBillLayout& layout, std::initializer_list<TShrinkRule> rules);

// Prints the pages: to the default printer, or without one into a PDF that the desktop opens.
bool PrintPages(const TPageStore& pages);
// The pages of an invoice list carry the number they are printed under: it is taken (and the
// next one stored) only now. False when the number could not be taken.
bool StampInvoiceListNo(TPageStore& pages);
// The last pages that were printed or shown (what a print routine produced).
const TPageStore& LastBillPages();
void KeepBillPages(const TPageStore& pages);
