// The lines of quotations, contracts and reservations are unique within their document: a line
// stored without a number takes the next one of its document, a doubled number is refused, and
// the schema upgrade numbers anew the lines an older database holds without or with doubled
// numbers before it makes the unique key.
#include "core/data_module.h"
#include "core/fb_catalogue.h"
#include "core/mvars.h"
#include "core/schema_upgrade.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
struct LineTable {
    const char* table;
    const char* number;
    const char* index;
    const char* trigger;
};
const LineTable kTables[] = {{"aHold", "Hold_No", "UQ_AHOLD_ROW", "TR_AHOLD_LINE"},
                             {"aPact", "Pact_No", "UQ_APACT_ROW", "TR_APACT_LINE"},
                             {"aOutPrice", "Price_No", "UQ_AOUTPRICE_ROW", "TR_AOUTPRICE_LINE"}};

// Lines (key, document, line number) of a table; null numbers and documents as "-".
void insertLines(const LineTable& t, const QList<std::tuple<int, const char*, QVariant>>& lines) {
    for (const auto& [key, doc, row] : lines)
        exec(QStringLiteral("insert into %1 (ComUnit_ID, List_No, %2, RowNo, Material_ID) values ('1', ?, ?, ?, 'G001')")
                 .arg(QLatin1String(t.table), QLatin1String(t.number)),
             {key, doc ? QVariant(QString::fromLatin1(doc)) : QVariant(QMetaType(QMetaType::QString)), row});
}

QString numbering(const LineTable& t) {
    QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select List_No, coalesce(%2, '-'), RowNo from %1 order by List_No")
                                              .arg(QLatin1String(t.table), QLatin1String(t.number)));
    QStringList out;
    while (q.next()) out << q.value(0).toString() + ':' + q.value(1).toString().trimmed() + '/' + q.value(2).toString();
    return out.join(' ');
}

const QVariant kNone = QVariant(QMetaType(QMetaType::Int));
}  // namespace

TEST(PresaleLineKey, ALineWithoutANumberTakesTheNextOfItsDocumentAndNoNumberIsDoubled) {
    TestDatabase t;
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    for (const LineTable& table : kTables) {
        SCOPED_TRACE(table.table);
        insertLines(table, {{1, "D1", kNone}, {2, "D1", kNone}, {3, "D2", kNone}, {4, "D1", 7}, {5, "D1", kNone}, {6, nullptr, kNone},
                            {7, nullptr, kNone}});
        EXPECT_EQ(numbering(table), "1:D1/1 2:D1/2 3:D2/1 4:D1/7 5:D1/8 6:-/1 7:-/2");
        EXPECT_THROW(insertLines(table, {{8, "D1", 2}}), SqlError) << "a doubled line number";
    }
}

TEST(PresaleLineKey, TheUpgradeNumbersUnnumberedAndDoubledLinesBeforeTheKey) {
    TestDatabase t;
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    for (const LineTable& table : kTables) {
        exec(QStringLiteral("drop trigger %1").arg(QLatin1String(table.trigger)));
        exec(QStringLiteral("drop index %1").arg(QLatin1String(table.index)));
        insertLines(table, {{1, "D1", 1}, {2, "D1", 1}, {3, "D1", kNone}, {4, "D1", 2}, {5, "D2", kNone}, {6, "D2", kNone}});
    }
    exec("delete from sPaEx where Para_ID='DBStruct_ID'");
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    FbCatalogue cat(MainDatabase());
    for (const LineTable& table : kTables) {
        SCOPED_TRACE(table.table);
        // The first line of a number keeps it; the others follow the document's last line.
        EXPECT_EQ(numbering(table), "1:D1/1 2:D1/3 3:D1/4 4:D1/2 5:D2/1 6:D2/2");
        EXPECT_TRUE(cat.IndexExists(QString::fromLatin1(table.index)));
        insertLines(table, {{7, "D2", kNone}});
        EXPECT_TRUE(numbering(table).endsWith("7:D2/3")) << "the trigger is back";
    }
}
