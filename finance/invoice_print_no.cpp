// The running print number of the invoice lists, kept in sPaEx.
#include "finance/invoice_print_no.h"

#include "common/message_boxes.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "common/value_format.h"
#include "finance/finance_services.h"
#include "config/config_services.h"

QString TakeInvoiceListPrintNo(SqlTransaction& tx) {
    const QString key = QStringLiteral("InvoiceListPrintNo");
    const QString lockedRead = AppSetup.IsFirebird() ? QStringLiteral("select Para_Name from sPaEx where Para_ID=? with lock")
                                          : QStringLiteral("select Para_Name from sPaEx with(UPDLOCK,HOLDLOCK) where Para_ID=?");
    const QVariant stored = tx.Value(lockedRead, {key});
    const QString year = MVars->LogDate.toString(QStringLiteral("yyyy"));
    const QString taken = stored.isNull() || stored.toString().trimmed().isEmpty() ? year + QStringLiteral("000001")
                                                                                  : stored.toString().trimmed();
    ParaSave(tx, key, stored.isNull() ? year + QStringLiteral("000002") : NextCodePad(taken, 10));
    return taken;
}

bool TakeInvoiceListPrintNo(QString& number) {
    // Two stations printing at once: the second waits for the first, and when the first has
    // changed the number meanwhile, the save runs again and reads it anew.
    try {
        QString taken;
        RunSave([&](SqlTransaction& tx) { taken = ::TakeInvoiceListPrintNo(tx); });
        number = taken;
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    } catch (const InputError& e) {
        ShowError(QStringLiteral("发票清单打印号") + e.message);
        return false;
    }
}
