#pragma once
#include "layouts/engine/report.h"

#include <QString>
#include <vector>

// The layouts printed on labels and pre-printed stationery: the single price label, price labels
// three and two in a row, the VAT invoice list and the clinic fee receipt. One form holds the
// rows and the paging members the print routine sets; each report feeds itself from the rows.
class TRptPos_F {
public:
    TRptPos_F();
    TRptPos_F(const TRptPos_F&) = delete;
    TRptPos_F& operator=(const TRptPos_F&) = delete;

    TRowSet rows;            // the rows to print
    int RowsPerPage = 0;     // rows (labels) a page
    int PageCount = 0;
    int BlankRows = 0;       // blank detail rows after the last row
    bool ShowGenName = false;   // batch labels: the generic name follows the own code

    TReport QuickRepPriceLabel;    // one label, title band only
    TReport QuickRepPriceLblBat;   // three labels a row
    TReport QuickRepPriceLbl2;     // two labels a row
    TReport QuickRepAddTax;        // the VAT invoice list on its pre-printed form
    TReport QuickRepMediFee;       // the clinic fee receipt on its pre-printed form
    bool NonePrice = false;        // the invoice list prints no prices or amounts

    // An item of any of the reports; throws when none has it.
    TReportItem& at(const QString& name) const;
    void setText(const QString& name, const QString& text) { at(name).text = text; }

    // The single label from the first row, with the price checker.
    void FillPriceLabel(const QString& checker);
    // The goods name's point size on a batch label by its GBK byte length: 12 up to `fits`
    // bytes, one point less for each two bytes more, 8 at the least.
    static double NameSize(int bytes, int fits);

    // An amount spread over digit boxes from the right: fen, jiao, then yuan upwards (the
    // decimal point skipped); boxes past the text's length stay empty.
    static std::vector<QString> DigitBoxes(const QString& amount, int boxes);

private:
    void buildPriceLabel();
    void buildBatchLabels(TReport& report, int cells, int firstCell);
    void buildAddTax();
    void buildMediFee();
    bool feedAddTax();
    bool feedMediFee();
    void fillFeeItem(int side);
    bool feedLabels(int cells, int firstCell);
    void fillLabel(int cell);
    void blankLabel(int cell, bool twoInRow);
    int blankRowsAtStart_ = -1;   // a second run prints the same blank rows again
    bool ended(bool asked);
};
