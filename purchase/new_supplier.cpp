// A new supplier through P_CSUPPLIERCOM in both dialects, for the card and the batch entry.
#include "purchase/new_supplier.h"

#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/record_builder.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"

#include <QDate>
#include <QStringList>

// Turns the typed fields of a supplier into the positional argument list of P_CSUPPLIERCOM and
// runs it in the caller's transaction, with bound values on Firebird and as one text on SQL
// Server. Arguments are matched by place and not by name, so the order of this array is part of
// the call: its twelve texts fill places 7 to 18 of 38. Dates pass through StoredSupplierDay
// first, so an empty one still takes its place.
const char* const kSupplierTexts[12] = {"linkMan_Name", "Tel",  "Mobile",        "Post_Addr",  "PostNo", "E_Mail",
                                        "Fax",          "Chair_Man", "Provider_Bank", "Bank_AccNo", "Fax_No", "WebAddr"};

QDate StoredSupplierDay(const QString& text) {
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // Text that is no real day counts as no date too: both "" and "2024-02-30" give 1900-01-01.
    return d.isValid() ? d : QDate(1900, 1, 1);
}

void InsertNewSupplier(SqlTransaction& tx, const std::function<QString(const char*)>& text, const QString& type,
                       const QString& province) {
    // The parameters in the procedure's order; the code and the self number are drawn by it.
    QVariantList v{QStringLiteral("A"), DBVarObj->CurComUnitID, QString(), text("SupplierCom_Name").trimmed(),
                   StrToIntSafe(text("csPay_EndDays")), text("S_Abbr")};
    for (const char* c : kSupplierTexts) v << text(c);
    v << StrToFloatSafe(text("Reg_Amt")) << text("License_No") << text("Deal_Item");
    v << StoredSupplierDay(text("StartCo_Date")) << text("S_Seller") << CurOperatorName() << StoredSupplierDay(EntryDateText())
      << text("Remark") << 0.0 << QStringLiteral("03") << text("Permit_No") << text("GSP_No") << type << province << QString();
    for (const char* c : {"GSPEnd_Date", "PermitEnd_Date", "LicenseEnd_Date"}) v << StoredSupplierDay(text(c));
    v << text("ImPower_Man") << StoredSupplierDay(text("ImPower_Date"));
    if (AppSetup.IsFirebird()) {
        // The placeholders are made from the size of the list, so they match the values in number
        // even when a parameter is added.
        tx.Exec(QStringLiteral("execute procedure P_CSUPPLIERCOM(") + QStringList(QList<QString>(v.size(), QStringLiteral("?"))).join(',') + ')', v);
        return;
    }
    // SQL Server gets the call as text.
    QStringList quoted;
    // Numbers and dates are quoted like the texts, a date in Qt's ISO form such as '1900-01-01',
    // and the server converts them to the parameter types.
    for (const QVariant& value : v) quoted << QuotedStr(value.toString());
    tx.Exec(QStringLiteral("exec P_CSUPPLIERCOM ") + quoted.join(','));
}
