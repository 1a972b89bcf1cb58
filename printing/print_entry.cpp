// The one print entry of every document kind.
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "printing/begin_print.h"
#include "core/command_registry.h"
#include "printing/print_services.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

// Fills a print dialog with the document's data and either prints at once or shows it. Mode 'P'
// presses the print button without opening the window; any other mode runs the dialog modally, so
// the call returns when it closes.
void PrintBill(const QString& kind, const QString& sql, const QString& billNo, const QString& clientTypeName, char mode,
               const QVariantList& values) {
    auto dialog = std::make_unique<TBeginPrint_F>(QApplication::activeWindow());
    // The style routines read their options through this global, so it has to point at the dialog
    // before anything prints.
    BeginPrint_F = dialog.get();
    dialog->BillSql = sql;
    dialog->BillValues = values;
    dialog->BillNo = billNo;
    dialog->ClientTypeName = clientTypeName.trimmed();
    dialog->eType->setText(kind);
    // The bill type of the document, read in the current unit.
    QString billType = kind;
    // A number holding a comma stands for several bills: "A1,A2" becomes 发票清单 without a query,
    // while "A1" has its type looked up.
    if (kind == QStringLiteral("出库单")) {
        billType = billNo.contains(',') ? QStringLiteral("发票清单")
                                        : SqlValue(QStringLiteral("select max(oBillType_Name) from V_aOutMemo where OutBase_No=? and ComUnit_ID=?"),
                                                          {billNo, DBVarObj->CurComUnitID});
    } else if (kind == QStringLiteral("入库单")) {
        billType = SqlValue(QStringLiteral("select max(iBillType_Name) from V_aAuditor where InWare_No=? and ComUnit_ID=?"),
                                   {billNo, DBVarObj->CurComUnitID});
    }
    dialog->eBillType_Name->setText(billType);
    dialog->LoadSettings();
    // Set after LoadSettings, so that a stored style cannot replace the one that the list needs.
    if (billType == QStringLiteral("发票清单")) {
        dialog->eStyleOut->setCurrentText(QStringLiteral("发票清单"));
        dialog->eStyleOut->setEnabled(false);
    }
    if (mode == 'P') dialog->btnPrintClick();
    else dialog->exec();
    // Cleared before the dialog is destroyed on return, or the global would dangle.
    BeginPrint_F = nullptr;
}

namespace {
// The document windows print by name.
const bool registered = [] {
    // The command takes the values before the number, PrintBill takes them last; the lambda
    // reorders them.
    RegisterCommand<void(const QString&, const QString&, const QVariantList&, const QString&, const QString&, char)>(
        QStringLiteral("PrintBill"), [](const QString& kind, const QString& sql, const QVariantList& values, const QString& billNo,
                                        const QString& clientTypeName, char mode) { PrintBill(kind, sql, billNo, clientTypeName, mode, values); });
    return true;
}();
}  // namespace
