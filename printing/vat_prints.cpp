// The VAT invoice list and the clinic fee receipt on their pre-printed forms.
#include "printing/vat_prints.h"

#include "common/value_format.h"
#include "config/config_services.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/prn_infor.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "layouts/engine/page_store.h"
#include "layouts/label_layouts.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/preview.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <memory>

namespace {
// Fills two pre-printed sales-out forms and shows them in the preview. FindPrePrintedStyle picks
// the routine; each routine checks the right, opens its grouped rows into a TRptPos_F, sets the
// labels by name and calls PreviewBill. The fee receipt works in two stages joined by
// pendingReceipt: PrintClinicFeeReceipt records the number it shows, and StampFeeReceiptNo later
// takes the real number and corrects the pages. The stamp therefore relies on a receipt having
// been previewed before it.
QString u(const char* s) { return QString::fromUtf8(s); }

// Excludes lines whose Material_ID starts with "FW". The position and length, 1 and 2, go through
// SqlSubstrArgs because databases write the arguments of substring differently.
QString notService() {
    QString args;
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), args);
    return QStringLiteral(" and substring(") + args + QStringLiteral(")<>'FW' ");
}

// The labels count from 1 and the boxes from 0: prefix "s" fills "s1" from boxes[0] up to "s9"
// from boxes[8].
void digitBoxes(TRptPos_F& form, const char* prefix, const QString& amount) {
    const std::vector<QString> boxes = TRptPos_F::DigitBoxes(amount, 9);
    for (int i = 1; i <= 9; ++i) form.setText(QString::fromLatin1(prefix) + QString::number(i), boxes[size_t(i - 1)]);
}
}  // namespace

void PrintVatInvoiceList(const QString& number) {
    if (!DBVarObj->CheckPower(QStringLiteral("B2"))) return;
    const QString unit = DBVarObj->CurComUnitID;
    // Shared by the line query and the total query, so both cover the same lines. Its two
    // placeholders take the number first, then the unit.
    const QString where = QStringLiteral(" where OutBase_No=? and ComUnit_ID=? and PerOut_Num<>0 ") + notService();
    auto form = std::make_unique<TRptPos_F>();
    // Lines of the same goods at the same price merge into one, while a second price gives a
    // second line. Ordering by the smallest RowNo keeps the document's order.
    const TOutStatement rows{QStringLiteral(" select min(RowNo) as RowNo,Material_ID,Material_Name,MaterialUnit_Name,Client_Name,Invoice_No,Out_Name,"
                                            "sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,sum(CurOut_Amt) as CurOut_Amt from V_aOutMemo") +
                                 where +
                                 QStringLiteral(" group by Material_ID,Material_Name,MaterialUnit_Name,Client_Name,Invoice_No,Out_Name,Out_UnitPrice"
                                                " order by 1 "),
                             {number, unit}};
    if (!OpenRows(form->rows, rows)) return;
    const bool any = form->rows.count() > 0;
    // Gives empty text for a document without matching lines, so the form still previews with
    // blank labels.
    const auto first = [&](const char* f) { return any ? form->rows.text(0, QString::fromLatin1(f)) : QString(); };
    form->setText(QStringLiteral("lComUnit_Name"), DBVarObj->CurComUnitName);
    form->setText(QStringLiteral("lClient_Name"), first("Client_Name"));
    form->setText(QStringLiteral("lInvoice_No"), first("Invoice_No"));
    form->setText(QStringLiteral("lCheque_No"), QString());
    form->setText(QStringLiteral("lOut_Name"), first("Out_Name"));
    // Year, month and day come from the session's LogDate, not from the document.
    form->setText(QStringLiteral("lYear"), MVars->LogDate.toString(QStringLiteral("yyyy")));
    form->setText(QStringLiteral("lMonth"), MVars->LogDate.toString(QStringLiteral("MM")));
    form->setText(QStringLiteral("lDay"), MVars->LogDate.toString(QStringLiteral("dd")));
    // The total at the lines' prices; one that cannot be read counts as 0.
    double total = 0;
    try {
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select sum(PerOut_Num*Out_UnitPrice) from aOutMemo") + where, {number, unit});
        if (q.next()) total = q.value(0).toDouble();
    } catch (const SqlError&) {
    }
    form->NonePrice = PrnInfor.NonePrice;
    // The total includes 17% tax, so 1170.00 becomes 1000.00 in the boxes. With prices hidden an
    // empty text is passed instead of an amount.
    digitBoxes(*form, "s", form->NonePrice ? QString() : FormatAmt(total / 1.17));
    const int n = form->rows.count(), perPage = 15;
    form->RowsPerPage = perPage;
    // Rounds up: 31 lines give (31 + 14) / 15 = 3 pages, and 30 give 2.
    form->PageCount = (n + perPage - 1) / perPage;
    // Fills up the last page: 31 lines leave 15 - 1 = 14 blank rows. Without the first case 30
    // lines would add 15 blank rows to a page that is already full.
    form->BlankRows = n > 0 && n % perPage == 0 ? 0 : perPage - n % perPage;
    form->QuickRepAddTax.rowsPerPage = perPage;
    PreviewBill(form->QuickRepAddTax, QStringLiteral("A4"));
}

// The order of the words decides, not the order of the names: every word is tried against all
// three names before the next one. With "CT" as big class and "其他" as middle class the result is
// 10, because "其他" stands before "CT" in the list.
int FeeCategory(const QString& big, const QString& mid, const QString& tiny) {
    // The words in the order they are tried, each with its category (1 … 18).
    static const struct {
        // Matching is case-sensitive, which is why "CT" and "ct" both stand here.
        const char* word;
        int category;
    } words[] = {{"西药", 1},   {"放射", 2},   {"检查费", 3}, {"输氧费", 4}, {"司法鉴定", 5}, {"中成药", 6}, {"B超", 7},
                 {"b超", 7},    {"治疗费", 8}, {"输血费", 9}, {"其他", 10},  {"其它", 10},    {"中草药", 11}, {"草药", 11},
                 {"CT", 12},    {"ct", 12},    {"材料费", 13}, {"正畸费", 14}, {"化验", 15},  {"核磁", 16},    {"手术费", 17},
                 {"镶牙费", 18}};
    const QString names[] = {big.trimmed(), mid.trimmed(), tiny.trimmed()};
    for (const auto& w : words)
        for (const QString& name : names)
            if (name.contains(u(w.word))) return w.category;
    return -1;
}

namespace {
// Indexed by category minus 1, so the order must match the numbers in FeeCategory: category 1 goes
// to "lMediWest" and 18 to "lTooth".
const char* const kFeeLabels[] = {"lMediWest", "lRadiate", "lCheck", "lOxygen", "lJudge", "lCnMedi", "lBUtra", "lCure", "lBlood",
                                  "lOther",    "lCnGrass", "lCT",    "lMate",   "lJust",  "lTest",   "lMRI",   "lOPS",  "lTooth"};

// Paper position 2: the form sits lower and further left; the title band grows by 40 pixels.
void moveToSecondPosition(TRptPos_F& form) {
    // Offsets, not positions: a label at left 100, top 50 moved by {-25, 5} ends at 75, 55. They
    // must be applied just once to a form.
    const struct {
        std::initializer_list<const char*> names;
        double left, top;
    } moves[] = {
        {{"lClient_Name2"}, -25, 5},
        {{"lMediWest"}, -25, 10},
        {{"lRadiate"}, -25, 15},
        {{"lCheck"}, -25, 20},
        {{"lOxygen"}, -25, 25},
        {{"lJudge"}, -25, 30},
        {{"lCnAmt"}, -25, 35},
        {{"lFeeMan"}, -25, 40},
        {{"lCnMedi", "lCnGrass", "lTest"}, -35, 10},
        {{"lBUtra", "lCT", "lMRI"}, -35, 15},
        {{"lCure", "lMate", "lOPS"}, -35, 20},
        {{"lBlood", "lJust", "lTooth"}, -35, 25},
        {{"lOther"}, -35, 30},
        {{"lBarID", "lMediDate"}, -55, 45},
        {{"lAmt"}, -50, 40},
        {{"QRShape15", "QRLabel2", "QRLabel3"}, -15, 40},
        {{"lName_Pattern1", "lNum_Price1", "lSelfPay_Type1", "QRShape17", "lName_Pattern2", "lNum_Price2", "lSelfPay_Type2"}, -15, 0},
    };
    for (const auto& m : moves)
        for (const char* name : m.names) {
            TReportItem& i = form.at(QString::fromLatin1(name));
            i.left += m.left;
            i.top += m.top;
        }
    form.QuickRepMediFee.band(TBandKind::Title)->height += 40;
    form.QuickRepMediFee.setPageLength(162);
}

// The receipt number on the previewed pages, to be taken when they print.
struct TPendingReceipt {
    QString typed;   // as the dialog held it
    QString shown;   // on the pages
};
// One value for the whole program: each new receipt preview overwrites it.
TPendingReceipt pendingReceipt;

// Blank text and anything that is not an unsigned whole number give false. Only the value is read,
// so "0041" counts as 41 and is followed by "42".
bool isNumber(const QString& text, qulonglong& value) {
    bool ok = false;
    value = text.trimmed().toULongLong(&ok);
    return ok && !text.trimmed().isEmpty();
}
}  // namespace

void PrintClinicFeeReceipt(const QString& number) {
    if (!DBVarObj->CheckPower(QStringLiteral("B2"))) return;
    TBeginPrint_F* d = BeginPrint_F;
    auto form = std::make_unique<TRptPos_F>();
    // Unlike the invoice list, this statement keeps the service items. The three class names are
    // selected and grouped because FeeCategory needs them.
    const TOutStatement rows{
        QStringLiteral(" select min(RowNo) as RowNo,Material_ID,Material_Name,MaterialBigType_Name,MidType_Name,MaterialTinyType_Name,"
                       "MaterialUnit_Name,Material_Pattern,Client_Name,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,sum(CurOut_Amt) as CurOut_Amt "
                       "from V_aOutMemo where OutBase_No=? and ComUnit_ID=? and PerOut_Num<>0 group by Material_ID,Material_Name,"
                       "MaterialBigType_Name,MidType_Name,MaterialTinyType_Name,MaterialUnit_Name,Material_Pattern,Client_Name,Out_UnitPrice"
                       " order by 1 "),
        {number, DBVarObj->CurComUnitID}};
    if (!OpenRows(form->rows, rows)) return;
    TRowSet& r = form->rows;
    form->setText(QStringLiteral("lClient_Name2"), r.count() ? r.text(0, QStringLiteral("Client_Name")) : QString());
    form->setText(QStringLiteral("lFeeMan"), CurOperator.OperatorName);
    form->setText(QStringLiteral("lMediDate"), MVars->LogDateText);
    double amounts[18] = {};
    for (int i = 0; i < r.count(); ++i) {
        const int c = FeeCategory(r.text(i, QStringLiteral("MaterialBigType_Name")), r.text(i, QStringLiteral("MidType_Name")),
                                  r.text(i, QStringLiteral("MaterialTinyType_Name")));
        // Categories run from 1 and the array from 0. A row with category -1 adds to no box.
        if (c > 0) amounts[c - 1] += r.value(i, QStringLiteral("CurOut_Amt")).toDouble();
    }
    double total = 0;
    for (int c = 0; c < 18; ++c) {
        form->setText(QString::fromLatin1(kFeeLabels[c]), ZeroToBlank(FormatAmt(amounts[c])));
        // The total is built from the categories, so it agrees with the boxes printed above it.
        total += amounts[c];
    }
    form->setText(QStringLiteral("lAmt"), ZeroToBlank(FormatAmt(total)));
    // A zero total leaves the words blank, as ZeroToBlank does for the figures.
    form->setText(QStringLiteral("lCnAmt"), total != 0 ? AmountToCapital(total) : QString());

    // The number shown is the one after the number typed; it is taken when the pages print.
    const QString typed = d ? d->eMediBarNo->text().trimmed() : QString();
    qulonglong value = 0;
    // "100" shows "101", while "A7" or an empty field is shown unchanged. Nothing is reserved yet.
    pendingReceipt = {typed, isNumber(typed, value) ? QString::number(value + 1) : typed};
    form->setText(QStringLiteral("lBarID"), pendingReceipt.shown);

    const bool second = d && d->rbDoorFeePrnPos2->isChecked();
    // The position is saved on every run, so the stored setting follows the last choice; without a
    // dialog that is position 1.
    ParaSave(QStringLiteral("DoorFeePrnPos"), second ? QStringLiteral("2") : QStringLiteral("1"));
    if (second) moveToSecondPosition(*form);
    if (d && d->ticked(QStringLiteral("cbNotPrnMateMemo")))
        for (const char* name : {"QRLabel2", "QRLabel3", "QRShape15", "QRShape17", "lName_Pattern1", "lNum_Price1", "lSelfPay_Type1",
                                 "lName_Pattern2", "lNum_Price2", "lSelfPay_Type2"})
            form->at(QString::fromLatin1(name)).moveOff();
    PreviewBill(form->QuickRepMediFee, QStringLiteral("C179"));
}

bool StampFeeReceiptNo(TPageStore& pages) {
    // A copy, so that pendingReceipt keeps its old state if taking the number fails.
    const TPendingReceipt pending = pendingReceipt;
    qulonglong typed = 0;
    QString taken = pending.shown;
    if (isNumber(pending.typed, typed)) {
        // Two stations printing at once: the second waits for the first and takes the next number.
        try {
            RunSave([&](SqlTransaction& tx) {
                // The lock is held until the transaction ends, so no other station can read the
                // same stored number between this read and the save below.
                const QString lockedRead = AppSetup.IsFirebird() ? QStringLiteral("select Para_Name from sPaEx where Para_ID=? with lock")
                                                                 : QStringLiteral("select Para_Name from sPaEx with(UPDLOCK,HOLDLOCK) where Para_ID=?");
                qulonglong stored = 0;
                qulonglong next = typed + 1;
                // The later number wins: typed 100 with 105 stored gives 106, and typed 100 with
                // 90 stored gives 101. A stored value that is missing or not a number is ignored.
                if (isNumber(tx.Value(lockedRead, {QStringLiteral("MaxMediFeeBarNo")}).toString(), stored) && stored >= next) next = stored + 1;
                taken = QString::number(next);
                // Saved through the same transaction as the locked read; a separate save would
                // break the protection.
                ParaSave(tx, QStringLiteral("MaxMediFeeBarNo"), taken);
            });
        } catch (const SqlError& e) {
            ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
            return false;
        }
    }
    // Every page must exist before the edit, or a page laid out later would still carry the number
    // first shown.
    pages.layOutAll();
    if (taken != pending.shown)
        pages.editTexts([shown = pending.shown, taken](QString& text) {
            if (text == shown) text = taken;
        });
    pendingReceipt.typed = taken;
    pendingReceipt.shown = isNumber(taken, typed) ? QString::number(typed + 1) : taken;
    // The dialog receives the number just taken, so the next receipt starts after it: 106 here
    // proposes 107.
    if (BeginPrint_F) BeginPrint_F->eMediBarNo->setText(taken);
    return true;
}

// Both routines build their own statement from the document number, so the statement passed in is
// ignored.
TStyleRoutine FindPrePrintedStyle(const QString& style) {
    if (style == u("增值税发票清单(套打)")) return [](const QString&, const QString& no) { PrintVatInvoiceList(no); };
    if (style == u("门诊收费专用收据(套打)")) return [](const QString&, const QString& no) { PrintClinicFeeReceipt(no); };
    return nullptr;
}
