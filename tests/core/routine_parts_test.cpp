// Procedures that are one text with other tables take it from one part, filled in per table.
#include "core/routine_parts.h"
#include "core/schema_catalogue.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {
const QString kLinePart = "-- Inserts a line.  Fills: Procedure, Table, No.\n"
                          "CREATE OR ALTER PROCEDURE {{Procedure}} ({{upper No}} VARCHAR(15))\n"
                          "AS\n"
                          "BEGIN\n"
                          "  INSERT INTO {{Table}} ({{No}}) VALUES (:{{upper No}});\n"
                          "END\n";
// A statement one procedure repeats for each table: the mark gives its first line's indentation.
const QString kTopPart = "-- The top number of a table.\n"
                         "IF (T = '{{Table}}') THEN\n"
                         "    SELECT MAX({{No}}) FROM {{Table}} INTO :N;";
}  // namespace

TEST(RoutineParts, APartIsFilledInForEachProcedureThatTakesIt) {
    const QList<QPair<QString, QString>> files{
        {"a/schema/line.part.sql", kLinePart},
        {"b/schema/top.part.sql", kTopPart},
        {"a/schema/P_HOLD.proc.fb.sql", "SET TERM ^ ;\n-- reservations\n{{part line Procedure = P_HOLD; Table = aHold; No = Hold_No}}^\nSET TERM ; ^\n"},
        {"c/schema/P_PACT.proc.fb.sql", "SET TERM ^ ;\n{{part line\n  Procedure = P_PACT;\n  Table = aPact;\n  No = Pact_No}}^\nSET TERM ; ^\n"},
        {"c/schema/P_TOP.proc.fb.sql", "SET TERM ^ ;\nCREATE PROCEDURE P_TOP (T VARCHAR(31)) RETURNS (N VARCHAR(15)) AS\nBEGIN\n"
                                       "  {{part top Table = aHold; No = Hold_No}}\n"
                                       "  ELSE {{part top Table = aPact; No = Pact_No}}\n"
                                       "  SUSPEND;\nEND^\nSET TERM ; ^\n"},
    };
    SchemaCatalogue cat;
    ParseRoutines(cat, files, true);
    ASSERT_EQ(cat.procedures.size(), 3);
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"P_HOLD", "CREATE OR ALTER PROCEDURE P_HOLD (HOLD_NO VARCHAR(15))\nAS\nBEGIN\n"
                   "  INSERT INTO aHold (Hold_No) VALUES (:HOLD_NO);\nEND"},
        {"P_PACT", "CREATE OR ALTER PROCEDURE P_PACT (PACT_NO VARCHAR(15))\nAS\nBEGIN\n"
                   "  INSERT INTO aPact (Pact_No) VALUES (:PACT_NO);\nEND"},
        {"P_TOP", "CREATE PROCEDURE P_TOP (T VARCHAR(31)) RETURNS (N VARCHAR(15)) AS\nBEGIN\n"
                  "  IF (T = 'aHold') THEN\n    SELECT MAX(Hold_No) FROM aHold INTO :N;\n"
                  "  ELSE IF (T = 'aPact') THEN\n    SELECT MAX(Pact_No) FROM aPact INTO :N;\n"
                  "  SUSPEND;\nEND"},
    };
    for (const auto& c : cases) {
        const SchemaRoutine* p = cat.procedure(c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->text, QString::fromUtf8(c.text)) << c.name;
    }

    // A SQL Server procedure takes a part as one batch too.
    SchemaCatalogue ms;
    ParseRoutines(ms, {{"a/schema/cols.part.sql", "-- the columns\n{{Doc}}_No, {{Doc}}_Date"},
                       {"a/schema/P_S.proc.ms.sql", "CREATE PROCEDURE dbo.P_S AS\n  select {{part cols Doc = Hold}} from aHold;\n  select 2;\nGO\n"}},
                  false);
    ASSERT_EQ(ms.procedures.size(), 1);
    EXPECT_EQ(ms.procedures[0].text, "CREATE PROCEDURE dbo.P_S AS\n  select Hold_No, Hold_Date from aHold;\n  select 2");
}

// A part that is not there, a placeholder left unfilled or filled but not in the part, and a mark
// without its end stop the rendering with the reason, instead of making a procedure short of text.
TEST(RoutineParts, APartThatDoesNotFitIsRefusedWithTheReason) {
    const RoutineParts parts{{"line", kLinePart}};
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{{part lien Procedure = P; Table = T; No = N}}", "片段“lien”不存在"},
        {"{{part line Procedure = P; Table = T}}", "占位“No”没有填写"},
        {"{{part line Procedure = P; Table = T; No = N; Date = D}}", "没有占位“Date”"},
        {"{{part line Procedure = P; Table T; No = N}}", "缺少“=”"},
        {"{{part line Procedure = P; Table = T; No = N", "标记没有结束"},
    };
    for (const auto& c : cases) {
        try {
            WithRoutineParts(QString::fromUtf8(c.text), parts);
            ADD_FAILURE() << "rendered: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.reason))) << e.what();
        }
    }
}
