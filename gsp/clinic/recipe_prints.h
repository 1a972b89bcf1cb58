#pragma once
#include "layouts/engine/report.h"

#include <QString>
#include <memory>

// The prescription prints of a clinic record (the print dialog's kind 处方): 样式一 and
// 样式二(临床诊断) with the fee block, 样式三(门诊病历) the outpatient record, 样式四(处方笺) the bare
// slip, 样式五(注射单) the injection sheet and 样式六(调配者) the dispensing slip.  Each prints the
// record's Chinese prescription lines, then its Western ones, ten a page, the last page filled
// with blank lines.

enum class TRecipeStyle { Fees = 0, FeesDiagnosis = 1, Record = 2, Slip = 3, Injection = 4, Dispense = 5 };

// What the print dialog says for a prescription.
struct TRecipePrintOptions {
    QString title;       // 处方 title
    QString diagnosis;   // 诊断 (styles 三, 四, 五)
    QString mediMan;     // 药剂师 (style 五)
    bool nonePrice = false;   // 不打印价格
};
TRecipePrintOptions RecipePrintOptionsFromDialog();

// One print: the report and its lines, kept together while the pages are laid out.
struct TRecipePrint {
    TReport report;
    TRowSet rows;
    QString paper;
    int RowsPerPage = 10, PageCount = 1, FillRows = 0;
    int fed = 0;   // lines given to the report so far, blank ones included
};

// The filled layout of the record `recMediNo` of the current unit, or nullptr after the right
// "B2" was refused or a statement failed (said).
std::unique_ptr<TRecipePrint> BuildRecipePrint(TRecipeStyle style, const QString& recMediNo, const TRecipePrintOptions& options);
// The dialog's margins and logo, then printed at once (direct printing) or previewed.
void OutputRecipePrint(std::unique_ptr<TRecipePrint> print);
