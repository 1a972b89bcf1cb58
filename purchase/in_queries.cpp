// The stock-in queries' shared parts.
#include "purchase/in_queries.h"

#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "common/sql_conditions.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>

namespace {
// Opening stock is told apart by this supplier code alone, not by a bill type: kind 'N' excludes
// it and kind 'I' requires it, so no document falls under both.
const QString kOpeningSupplier = QStringLiteral("qch001");
// True when SeriesNo begins with 1, 3 or 5: "35" passes by its 3, "21" does not. The empty test
// must come first, because at(0) needs a first character.
bool series135() { return !SysPara.SeriesNo.isEmpty() && QStringLiteral("135").contains(SysPara.SeriesNo.at(0)); }

struct ColumnRule {
    const char* field;
    bool shown;
};
// Rules run in list order, so a field named twice would end with its later rule.
void apply(TResultGrid* grid, std::initializer_list<ColumnRule> rules) {
    for (const ColumnRule& c : rules) grid->SetColVisible(QLatin1String(c.field), c.shown);
}
}  // namespace

// The text begins with " and ", so it must be appended to a statement that already has a WHERE.
// Kind 'Y' with "InWare_No" gives the bill type 2 condition, then the exclusion of type 7, then
// InWare_No<>''.
QString InKindFilter(char kind, const QString& numbered) {
    QString filter;
    switch (kind) {
    case 'N':
        filter = QStringLiteral(" and iBillType_ID<>2 and iBillType_ID<>8 and iBillType_ID<>3 and Supplier_Com<>'") + kOpeningSupplier +
                 QStringLiteral("' ");
        break;
    case 'I': filter = QStringLiteral(" and Supplier_Com='") + kOpeningSupplier + QStringLiteral("' "); break;
    case 'Y': filter = QStringLiteral(" and iBillType_ID=2 "); break;
    case 'T': filter = QStringLiteral(" and iBillType_ID=8 "); break;
    case '3': filter = QStringLiteral(" and iBillType_ID=3 "); break;
    case 'A': return QString();
    // Another letter adds no bill type condition but still gets the two closing ones below; 'A'
    // alone leaves early with an empty text.
    default: break;
    }
    // The NULL test is needed because in SQL a NULL type does not satisfy iBillType_ID<>7, and
    // rows without a type would drop out. The last condition drops a NULL number as well as an
    // empty one.
    return filter + QStringLiteral(" and ((iBillType_ID<>7) or (iBillType_ID is NULL)) and ") + numbered + QStringLiteral("<>'' ");
}

// P1 guards the purchase prices and amounts, P2 the retail prices and P3 the job price; where a
// setting also governs a price column, both must agree. With tax shown but P1 off, Tax_Rate stays
// visible while UnitPrice_Tax and InTax_Amt are hidden.
void ApplyInRowOptions(TResultGrid* grid, const QStringList& hiddenPrices) {
    const bool p1 = CurOperator.P1, inTax = !SysPara.HideInTax.on();
    apply(grid, {{"Authorize_No", series135() || SysPara.ViewAuthorNo.on()},
                 {"ReagentType_Name", series135()},
                 {"Gen_Name", series135()},
                 {"Tax_Rate", inTax},
                 {"UnitPrice_Tax", inTax && p1},
                 {"InTax_Amt", inTax && p1},
                 {"Pre_RetailPrice", SysPara.ViewPreRetailPrice.on() && CurOperator.P2},
                 {"Pre_JobPrice", SysPara.ViewPreJobPrice.on() && CurOperator.P3},
                 {"IsAgentSale", SysPara.AgentSale.on()},
                 {"MidType_Name", SysPara.FourDir.on()},
                 {"Batch_No", SysPara.ViewBatch_No.on()},
                 {"Valid_Date", SysPara.ViewValid_Date.on()},
                 {"Color_Name", !SysPara.IsHideColor.on()},
                 {"Row_Remark", SysPara.ViewRow_Remark.on()},
                 {"Create_Addr", SysPara.ViewCreate_Addr.on()},
                 {"Create_Date", SysPara.ViewCreate_Date.on()},
                 {"Face_Quali", SysPara.ViewFace_Quali.on()},
                 {"Chk_Conclu", SysPara.ViewChk_Conclu.on()},
                 {"Unit_Price", p1},
                 {"In_Amt", p1},
                 {"Remain_Amt", p1},
                 {"Retail_Price", CurOperator.P2},
                 {"Bar_No", SysPara.ScanBar.on()},
                 {"StorePos_ID", false}});
    // Runs after the table so that it has the last word; it can hide a column the rights allow but
    // cannot bring one back.
    for (const QString& c : hiddenPrices) grid->SetColVisible(c, false);
}

// The three audit columns stand or fall together with Need_InAudit, while Supplier_Com is hidden
// whatever the settings say.
void ApplyInHeadOptions(TResultGrid* grid) {
    const bool audit = SysPara.Need_InAudit.on();
    apply(grid, {{"AmtMode_Name", !SysPara.HideAmtMode.on()},
                 {"Audit_State", audit},
                 {"Audit_Man", audit},
                 {"Audit_Date", audit},
                 {"Chk_Man", SysPara.ViewChkMan.on()},
                 {"Keep_Man", SysPara.ViewKeepMan.on()},
                 {"Acc_Man", SysPara.ViewAccMan.on()},
                 {"Buy_Man", SysPara.ViewBuyMan.on()},
                 {"Receipt_No", SysPara.ViewReceipt.on()},
                 {"Supplier_Com", false}});
}

void ShowInKindCaptions(QCheckBox* dateRange, TResultGrid* grid, bool returns) {
    dateRange->setText(returns ? QStringLiteral("退货日期 从") : QStringLiteral("入库日期 从"));
    grid->SetCaptions({QStringLiteral("In_Date"), QStringLiteral("InWare_No")},
                      {returns ? QStringLiteral("退货日期") : QStringLiteral("入库日期"),
                       returns ? QStringLiteral("退货单号") : QStringLiteral("入库单号")});
}

// The command takes its arguments in another order than this function: the values come before the
// number, and an empty text stands between the number and the mode.
void PrintInBill(const QString& kind, const QString& sql, const QString& number, char mode, const QVariantList& values) {
    RunCommand<void(const QString&, const QString&, const QVariantList&, const QString&, const QString&, char)>(
        QStringLiteral("PrintBill"), kind, sql, values, number, QString(), mode);
}

// Keeps the text from the first " from " on, so " select List_No,In_Num from V_aIndent where 1=1 "
// becomes " select * from V_aIndent where 1=1 ". Placeholders after it keep their order; the
// column list must hold none, since it is thrown away while the bound values stay.
QString EveryColumnOf(const QString& sql) {
    const QString head = SplitForCondition(sql).head;
    const int from = int(head.indexOf(QLatin1String(" from "), 0, Qt::CaseInsensitive));
    // Without a " from " between spaces there is nothing to cut at, and the head goes back
    // unchanged.
    return from < 0 ? head : QStringLiteral(" select *") + head.mid(from);
}

void PrintInBillOfQuery(const TResultGrid* grid, const QString& number) {
    // The print reads every column of the rows and adds its own conditions and order.
    PrintInBill(QStringLiteral("入库单"), EveryColumnOf(grid->CurrentSql()), number, 'V', grid->CurrentValues());
}

bool ReopenFocusedIn(QWidget* window, TResultGrid* grid, char mode, const QString& keyField) {
    if (grid->RecordCount() == 0) return false;
    // Read before the document opens, because the re-read below replaces the rows the key comes
    // from.
    const QString key = grid->FocusedText(keyField);
    // The flag is shared through DBVarObj. Clearing it first keeps a change saved by an earlier
    // window from being taken for one made here.
    DBVarObj->DataChanged = false;
    const bool changed = ReopenDocument(QStringLiteral("ReopenInMemo"), mode, grid->FocusedText(QStringLiteral("InWare_No")),
                                        QStringLiteral("入库单"));
    SetFunctionCaption(window->windowTitle());
    // The reopener's answer and the shared flag must both report a change before the grid is read
    // again.
    if (!changed || !DBVarObj->DataChanged) return false;
    grid->Open(grid->CurrentSql(), grid->CurrentValues());
    grid->LocateRow(keyField, key);
    return true;
}

