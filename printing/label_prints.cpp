// Price labels from the print dialog, the label list and the goods dictionary.
#include "printing/label_prints.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "layouts/label_layouts.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/print_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <memory>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Labels a page, and the blank rows that complete the last page; a last page the labels fill
// exactly gets none.
void pageLabels(TRptPos_F& form, int perPage, int perRow) {
    // With 23 labels at 21 a page and 3 a row there are (23 + 20) / 21 = 2 pages. The last page
    // holds 2 labels, and (21 - 2) / 3 = 6 blank rows join the one row they take to make 7. With
    // 42 labels the remainder is 0 and no blank row is added.
    const int n = form.rows.count();
    form.RowsPerPage = perPage;
    form.PageCount = (n + perPage - 1) / perPage;
    form.BlankRows = n % perPage == 0 ? 0 : (perPage - n % perPage) / perRow;
}

// Chooses and prepares the sheet for several labels. The report handed back is a member of form
// and lives no longer than it. Without a print dialog the title is empty and the labels come two
// in a row.
void batchLabels(TRptPos_F& form, const QString& style, const QString& checker, TReport*& report) {
    TBeginPrint_F* d = BeginPrint_F;
    const QString title = d ? d->eTitlePrice->text() : QString();
    form.ShowGenName = style == u("彩打(含通用名)");
    for (const char* name : {"lMatePriceMan6", "lMatePriceMan7"}) form.setText(QString::fromLatin1(name), u("审核员:") + checker);
    if (d && d->rbPrice_Three->isChecked()) {
        // 21 labels are 7 rows of 3, and rowsPerPage below must agree with that; the other size
        // has 10 labels as 5 rows of 2.
        pageLabels(form, 21, 3);
        for (const char* name : {"lTitle3", "lTitle4", "lTitle5"}) form.setText(QString::fromLatin1(name), title);
        form.QuickRepPriceLblBat.rowsPerPage = 7;
        report = &form.QuickRepPriceLblBat;
        return;
    }
    pageLabels(form, 10, 2);
    for (const char* name : {"lTitle6", "lTitle7"}) form.setText(QString::fromLatin1(name), title);
    if (d && d->cbNoneJobPrice->isChecked())
        for (const char* name : {"lJob_Price60", "lJob_Price6", "lJob_Price70", "lJob_Price7"}) form.at(QString::fromLatin1(name)).moveOff();
    form.QuickRepPriceLbl2.rowsPerPage = 5;
    report = &form.QuickRepPriceLbl2;
}
}  // namespace

// A blank sql is replaced, together with its values, by the select for the one article in goods,
// whatever the style.
void PrintPriceLabels(const QString& style, const QString& sql, const QVariantList& values, const QString& goods) {
    if (!DBVarObj->CheckPower(QStringLiteral("WL"))) return;
    const QString checker = ReadLineFile(QStringLiteral("MatePriceMan.emd"));
    TOutStatement statement{sql, values};
    if (sql.trimmed().isEmpty())
        statement = {QStringLiteral(" select Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Create_Addr,"
                                    "Retail_Price,Job_Price from V_aMaterial where Material_ID=? "),
                     {goods}};
    // The form owns the rows and the reports; report only points into it, so the form has to stay
    // alive until OutputReport returns.
    auto form = std::make_unique<TRptPos_F>();
    if (!OpenRows(form->rows, statement)) return;
    TReport* report = &form->QuickRepPriceLabel;
    const bool single = style.isEmpty() || style == u("样式一");
    if (single) {
        form->FillPriceLabel(checker);
    } else if (form->rows.count() == 0) {
        // No goods: no sheet of empty labels.
        ShowInfo(u("没有可打印的价签！"));
        return;
    } else {
        batchLabels(*form, style, checker, report);
    }
    ApplyPageMargins(*report);
    OutputReport(*report, single ? QStringLiteral("C2") : QStringLiteral("A4"));
}

// The single label ignores the dialog's statement and goes by the goods alone. The batch routine
// keeps the style but reads BillValues when it runs, so the values are those the dialog holds at
// that moment.
TStyleRoutine FindPriceLabelStyle(const QString& style) {
    if (style == u("样式一"))
        return [](const QString&, const QString& goods) { PrintPriceLabels(u("样式一"), QString(), {}, goods); };
    if (style == u("成批彩打") || style == u("彩打(含通用名)"))
        return [style](const QString& sql, const QString& goods) {
            PrintPriceLabels(style, sql, BeginPrint_F ? BeginPrint_F->BillValues : QVariantList(), goods);
        };
    return nullptr;
}

namespace {
// 套打: the current goods' single label with the dialog's stored label settings, no dialog shown.
void printPresetPriceLabel(const QString& goods) {
    auto dialog = std::make_unique<TBeginPrint_F>(QApplication::activeWindow());
    // The dialog's settings are reached through the global BeginPrint_F, so it points to the
    // unshown dialog during the print. It is put back before the dialog is destroyed, or later
    // prints would follow a dead pointer.
    TBeginPrint_F* before = BeginPrint_F;
    BeginPrint_F = dialog.get();
    dialog->eType->setText(u("价签"));
    dialog->LoadSettings();
    PrintPriceLabels(u("样式一"), QString(), {}, goods);
    BeginPrint_F = before;
}

// Setting up this constant registers the command; the value itself serves only to make the lambda
// run. The signature is part of the registration.
const bool registered = [] {
    RegisterCommand<void(const QString&)>(QStringLiteral("PrintPresetPriceLabel"), printPresetPriceLabel);
    return true;
}();
}  // namespace
