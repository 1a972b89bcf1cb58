/*
 * Runs the certificate refresh over the same five partners, entered as suppliers and as clients,
 * under six settings of parameters and kind. Before each run the partners are put back as audited;
 * afterwards the test reads which ones the refresh turned to 未审核.
 */
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "tests/core/business_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"
#include "gsp/gsp_services.h"

#include <gtest/gtest.h>

TEST(DocumentServices, ExpiredCertificatesMarkPartnersNotAudited) {
    TestDatabase t;
    // The business date is the boundary: S1's permit of 2024-05-31 has expired, while S5's of
    // 2024-06-01 still holds, so S5 appears in no expected list.
    MVars->LogDateText = "2024-06-01";
    // Each partner has one certificate date, expired (before the business date) or not.
    const struct { const char* id; const char* column; const char* date; } partners[] = {
        {"S1", "PermitEnd_Date", "2024-05-31"}, {"S2", "LicenseEnd_Date", "2024-01-01"}, {"S3", "ImPower_Date", "2023-12-31"},
        {"S4", "GSPEnd_Date", "2024-05-01"},    {"S5", "PermitEnd_Date", "2024-06-01"},
    };
    // The refresh changes the stored states, so without fresh rows one case's marks would carry
    // into the next.
    auto reset = [&] {
        SqlExec(MainDatabase(), "delete from cSupplierCom");
        SqlExec(MainDatabase(), "delete from aClient");
        for (const auto& p : partners) {
            InsertRow(MainDatabase(), "cSupplierCom", {{"ComUnit_ID", "1"}, {"SupplierCom_ID", p.id}, {p.column, p.date}, {"Audit_SState", "已审核"}});
            QVariantMap client{{"ComUnit_ID", "1"}, {"Client_ID", p.id}, {"Audit_CState", "已审核"}};
            if (QString(p.column) != "ImPower_Date") client[p.column] = p.date;   // clients have no power of attorney
            InsertRow(MainDatabase(), "aClient", client);
        }
    };
    // Sorted inside the subquery so that the joined ids can be compared as one string; no marked
    // partner gives an empty one.
    auto notAudited = [](const char* table, const char* state) {
        return value(QString("select list(id, ',') from (select %1 as id from %2 where %3='未审核' order by 1)")
                         .arg(QString(table) == "aClient" ? "Client_ID" : "SupplierCom_ID", table, state));
    };
    // Kind 0 marks both tables, 1 suppliers only, 2 clients only, and a must-audit parameter of N
    // leaves its table alone.
    const struct { const char* supplierMust; const char* clientMust; const char* series; int kind; const char* suppliers; const char* clients; } cases[] = {
        {"Y", "Y", "1", 0, "S1,S2,S3,S4", "S1,S2,S4"},
        {"Y", "Y", "2", 0, "S1,S2,S3", "S1,S2"},         // not a drug series: GSP dates do not count
        {"Y", "Y", "5", 1, "S1,S2,S3,S4", ""},
        {"Y", "Y", "3", 2, "", "S1,S2,S4"},
        {"N", "Y", "1", 1, "", ""},
        {"Y", "N", "1", 0, "S1,S2,S3,S4", ""},
    };
    for (const auto& c : cases) {
        reset();
        SysPara.SupplierMustAudit = c.supplierMust;
        SysPara.ClientMustAudit = c.clientMust;
        SysPara.SeriesNo = c.series;
        RefreshCertAudit(c.kind);
        EXPECT_EQ(notAudited("cSupplierCom", "Audit_SState"), c.suppliers) << c.kind << c.series;
        EXPECT_EQ(notAudited("aClient", "Audit_CState"), c.clients) << c.kind << c.series;
    }
    // None of the six refreshes may show a dialog.
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}
