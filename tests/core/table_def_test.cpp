/*
 * Checks that one table definition gives the right SQL for both Firebird and SQL Server. A small
 * sample goes through CreateTableSql, CreateIndexSql and TableRowsSql, and the statements are
 * compared as text. The definitions from TableDefs() are then created and filled in a new Firebird
 * database, while their SQL Server text is only searched for text types without N, not run. The
 * last test looks up widths and tables by name.
 */
#include "core/table_def.h"
#include "platform/db_connection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace schema;

namespace {
// Flag may be null while Unit_ID and Row_ID may not, so only UQ_TSAMPLE_FLAG gets a WHERE filter
// in SQL Server. The three kinds of rows render differently: a plain INSERT, an INSERT made only
// when the key columns find no row, and an update that inserts when there is nothing to update.
// O'Neil shows that a quote inside a value is doubled.
const TableDef kSample{
    .name = "tSample",
    .columns = {
        Text("Unit_ID", 15).notNull(),
        Int("Row_ID").notNull(),
        Char("Flag", 1).byDefault("'N'"),
        Quantity("Qty").byDefault("0").notNull(),
        SmallInt("Minutes"),
        Day("Made_On"),
    },
    .key = {"PK_tSample", {"Unit_ID", "Row_ID"}},
    .indexes = {
        UniqueIndex("UQ_TSAMPLE_ROW", {"Unit_ID", "Row_ID"}).descending(),
        UniqueIndex("UQ_TSAMPLE_FLAG", {"Unit_ID", "Flag"}),
    },
    .rows = {
        SeedRows({"Unit_ID", "Row_ID", "Flag"}, {{"甲", 1, Value::Null()}}),
        SystemRows({"Unit_ID", "Row_ID", "Flag"}, {"Unit_ID", "Row_ID"}, {{"O'Neil", -1, "Y"}}),
        FixedRows({"Unit_ID", "Row_ID", "Flag"}, {"Unit_ID", "Row_ID"}, {{"乙", 2, "N"}}),
    },
};
}  // namespace

TEST(TableDefinitions, OneDefinitionRendersBothDialects) {
    const struct {
        bool firebird;
        // Order counts: the table, its indexes as declared, then the rows. Descending applies to
        // the whole index in Firebird but only to the last column, Row_ID DESC, in SQL Server.
        QStringList expected;
    } cases[] = {
        {true,
         {"CREATE TABLE tSample (\n  Unit_ID VARCHAR(15) NOT NULL,\n  Row_ID INTEGER NOT NULL,\n  Flag CHAR(1) DEFAULT 'N',\n"
          "  Qty DOUBLE PRECISION DEFAULT 0 NOT NULL,\n  Minutes SMALLINT,\n  Made_On DATE,\n"
          "  CONSTRAINT PK_tSample PRIMARY KEY (Unit_ID, Row_ID)\n)",
          "CREATE UNIQUE DESCENDING INDEX UQ_TSAMPLE_ROW ON tSample (Unit_ID, Row_ID)",
          "CREATE UNIQUE INDEX UQ_TSAMPLE_FLAG ON tSample (Unit_ID, Flag)",
          "INSERT INTO tSample (Unit_ID, Row_ID, Flag) VALUES ('甲', 1, NULL)",
          "INSERT INTO tSample (Unit_ID, Row_ID, Flag) SELECT 'O''Neil', -1, 'Y' FROM RDB$DATABASE WHERE NOT EXISTS "
          "(SELECT 1 FROM tSample WHERE Unit_ID = 'O''Neil' AND Row_ID = -1)",
          "UPDATE OR INSERT INTO tSample (Unit_ID, Row_ID, Flag) VALUES ('乙', 2, 'N') MATCHING (Unit_ID, Row_ID)"}},
        {false,
         {"CREATE TABLE [dbo].[tSample] (\n  [Unit_ID] nvarchar(15) NOT NULL,\n  [Row_ID] int NOT NULL,\n"
          "  [Flag] nchar(1) DEFAULT 'N' NULL,\n  [Qty] float DEFAULT 0 NOT NULL,\n  [Minutes] tinyint NULL,\n"
          "  [Made_On] datetime NULL,\n  CONSTRAINT [PK_tSample] PRIMARY KEY ([Unit_ID], [Row_ID])\n)",
          "CREATE UNIQUE INDEX UQ_TSAMPLE_ROW ON tSample (Unit_ID, Row_ID DESC)",
          // SQL Server would count two NULL flags as equal.
          "CREATE UNIQUE INDEX UQ_TSAMPLE_FLAG ON tSample (Unit_ID, Flag) WHERE Flag IS NOT NULL",
          "INSERT INTO tSample (Unit_ID, Row_ID, Flag) VALUES (N'甲', 1, NULL)",
          "IF NOT EXISTS (SELECT 1 FROM tSample WHERE Unit_ID = N'O''Neil' AND Row_ID = -1) "
          "INSERT INTO tSample (Unit_ID, Row_ID, Flag) VALUES (N'O''Neil', -1, N'Y')",
          "IF EXISTS (SELECT 1 FROM tSample WHERE Unit_ID = N'乙' AND Row_ID = 2) UPDATE tSample SET Flag = N'N' "
          "WHERE Unit_ID = N'乙' AND Row_ID = 2 ELSE INSERT INTO tSample (Unit_ID, Row_ID, Flag) VALUES (N'乙', 2, N'N')"}},
    };
    for (const auto& c : cases) {
        QStringList got{CreateTableSql(kSample, c.firebird)};
        for (const IndexDef& ix : kSample.indexes) got << CreateIndexSql(kSample, ix, c.firebird);
        got << TableRowsSql(kSample, c.firebird);
        // Joined into one string, so a missing, extra or reordered statement fails as well as a
        // changed one.
        EXPECT_EQ(got.join("\n;\n").toStdString(), c.expected.join("\n;\n").toStdString()) << c.firebird;
    }
    // The last argument drops the plain INSERT, which would break the primary key if run again:
    // three statements become two.
    EXPECT_EQ(TableRowsSql(kSample, true, true).size(), 2) << "the system rows alone";
}

TEST(TableDefinitions, EveryTableCreatesInFirebirdAndKeepsChineseTextInSqlServer) {
    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_GT(TableDefs().size(), 90);
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(CreateFirebirdDatabase(dir.path() + "/all.fdb", &error)) << error.toStdString();
    TConnection c("table_definitions");
    ASSERT_TRUE(c.OpenFirebird(QString(), dir.path() + "/all.fdb", QString(), QString(), &error)) << error.toStdString();
    const auto run = [&](const QString& sql) {
        QSqlQuery q(c.Database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
    };
    // A text type without N holds only the server's code page.
    static const QRegularExpression narrowText("\\b(var)?char\\s*\\(", QRegularExpression::CaseInsensitiveOption);
    for (const TableDef* t : TableDefs()) {
        run(CreateTableSql(*t, true));
        for (const IndexDef& ix : t->indexes) run(CreateIndexSql(*t, ix, true));
        for (const QString& e : CreateExceptionSql(*t)) run(e);
        const QString ms = CreateTableSql(*t, false);
        // The \b keeps nvarchar(15) and nchar(1) from matching, because n and the letter after it
        // are both word characters; varchar(15) does match.
        EXPECT_FALSE(narrowText.match(ms).hasMatch()) << ms.toStdString();
        for (const ColumnDef& col : t->columns) {
            if (!col.isText()) continue;
            // Catches a text type written without a bracketed length, which the pattern above lets
            // through.
            EXPECT_TRUE(ColumnTypeSql(col, false).startsWith('n')) << t->name.toStdString() << '.' << col.name.toStdString();
        }
    }
    for (const TableDef* t : TableDefs())
        for (const QString& r : TableRowsSql(*t, true)) run(r);
    // The system rows run again change nothing.
    for (const TableDef* t : TableDefs())
        for (const QString& r : TableRowsSql(*t, true, true)) run(r);
    QSqlQuery q(c.Database());
    ASSERT_TRUE(q.exec("select count(*) from ciBillType"));
    ASSERT_TRUE(q.next());
    // Counted after both passes, so a row added again by the second one would show here.
    EXPECT_EQ(q.value(0).toInt(), 8);
}

TEST(TableDefinitions, WidthsAreFoundByTableAndColumn) {
    // The letter case of the names does not matter. A width of 0 means either a column that is not
    // text or one that does not exist, so it cannot tell the two apart.
    EXPECT_EQ(ColumnWidth("aauditor", "material_id"), 15);
    EXPECT_EQ(ColumnWidth("aAuditor", "List_No"), 0) << "not text";
    EXPECT_EQ(ColumnWidth("aAuditor", "NoSuchColumn"), 0);
    EXPECT_EQ(FindTable("NoSuchTable"), nullptr);
}
