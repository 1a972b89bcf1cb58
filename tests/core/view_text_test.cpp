// One view text serves both dialects: its marks become each dialect's words, and the SQL Server
// text of every view states the columns the Firebird view has.
#include "core/fb_catalogue.h"
#include "core/fresh_database.h"
#include "core/schema_catalogue.h"
#include "core/sql_transaction.h"
#include "core/view_text.h"
#include "tests/support/test_database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(ViewText, EachMarkBecomesTheWordsOfTheDialect) {
    const struct {
        const char* written;
        const char* firebird;
        const char* sqlServer;
    } cases[] = {
        {"select {{top 1}} a from t", "select first 1 a from t", "select top 1 a from t"},
        {"select {{empty_date a.D}} from t", "select case when a.D = '1900-01-01' then null else a.D end from t",
         "select case when a.D = '' or a.D = '1900-01-01' then null else a.D end from t"},
        {"select {{trim coalesce(a.V, '')}} from t", "select trim(coalesce(a.V, '')) from t",
         "select ltrim(rtrim(coalesce(a.V, ''))) from t"},
        {"select {{add_days coalesce(a.N, 0), a.D}} from t", "select a.D + coalesce(a.N, 0) from t",
         "select dateadd(day, coalesce(a.N, 0), a.D) from t"},
        {"select cast({{year a.D}} as char(4)) from t", "select cast(extract(year from a.D) as char(4)) from t",
         "select cast(year(a.D) as char(4)) from t"},
        {"select {{empty_date {{trim a.D}}}} from t", "select case when trim(a.D) = '1900-01-01' then null else trim(a.D) end from t",
         "select case when ltrim(rtrim(a.D)) = '' or ltrim(rtrim(a.D)) = '1900-01-01' then null else ltrim(rtrim(a.D)) end from t"},
        // A national literal keeps its N in SQL Server only; a quote or comment holds no literal.
        {"select N'通过', 'N''x', n'是' from t -- the goods' N'名'", "select '通过', 'N''x', '是' from t -- the goods' N'名'",
         "select N'通过', 'N''x', n'是' from t -- the goods' N'名'"},
    };
    for (const auto& c : cases) {
        const QString text = QStringLiteral("CREATE VIEW V1 (A) AS ") + QString::fromUtf8(c.written);
        EXPECT_EQ(RenderViewStatements(text, true), QStringList{"CREATE VIEW V1 (A) AS " + QString::fromUtf8(c.firebird)}) << c.written;
        EXPECT_EQ(RenderViewStatements(text, false), QStringList{"CREATE VIEW V1 (A) AS " + QString::fromUtf8(c.sqlServer)}) << c.written;
    }
}

// A stock view with the audit-state marks is made twice: as written, and as its twin in which
// the state splits nothing.
TEST(ViewText, AStockViewWithTheStateMarksHasAWholeTwin) {
    const QString text = "-- stock\nCREATE VIEW V_S (M, S, N) AS select M, {{state_column S}} as S, sum(N) from T group by M{{state_group S}};\n"
                         "CREATE VIEW V_T (M) AS select M from T;\n";
    for (bool firebird : {true, false})
        EXPECT_EQ(RenderViewStatements(text, firebird),
                  QStringList({"-- stock\nCREATE VIEW V_S (M, S, N) AS select M, S as S, sum(N) from T group by M, S",
                               "-- stock\nCREATE VIEW V_SWhole (M, S, N) AS select M, case when min(S) = max(S) then min(S) end as S, "
                               "sum(N) from T group by M",
                               "CREATE VIEW V_T (M) AS select M from T"}));
}

// Views that share columns take them from one column list, filled in per view; the header names
// the columns of the select list.
TEST(ViewText, AColumnListIsFilledInAndNamesTheHeaderInBothDialects) {
    const QString list = "-- shared lines\n"
                         "a.ComUnit_ID,\n"
                         "a.{{Doc}}_No,\n"
                         "{{Extra}},\n"
                         "{{trim a.Remark}} as Remark, -- a mark inside the list\n"
                         "case when a.Flag = 'Y' then N'是' else N'否' end as Flag";
    const QString view = "CREATE VIEW V_L AS\n"
                         "select {{columns lines Doc=Hold; Extra=a.Hold_Num * a.Price as Amt, {{empty_date a.D}} as D}}, J1.Name\n"
                         "from T a left join U J1 on J1.ID = a.ID;\n"
                         "CREATE VIEW V_M AS select {{columns lines Doc=Price; Extra=}} from T a;";
    const struct {
        bool firebird;
        QStringList views;
    } cases[] = {
        {true,
         {"CREATE VIEW V_L (\n  ComUnit_ID,\n  Hold_No,\n  Amt,\n  D,\n  Remark,\n  Flag,\n  Name\n) AS\n"
          "select a.ComUnit_ID,\n  a.Hold_No,\n  a.Hold_Num * a.Price,\n  case when a.D = '1900-01-01' then null else a.D end,\n"
          "  trim(a.Remark),\n  case when a.Flag = 'Y' then '是' else '否' end,\n  J1.Name\nfrom T a left join U J1 on J1.ID = a.ID",
          "CREATE VIEW V_M (\n  ComUnit_ID,\n  Price_No,\n  Remark,\n  Flag\n) AS\n"
          "select a.ComUnit_ID,\n  a.Price_No,\n  trim(a.Remark),\n  case when a.Flag = 'Y' then '是' else '否' end\nfrom T a"}},
        {false,
         {"CREATE VIEW V_L (\n  ComUnit_ID,\n  Hold_No,\n  Amt,\n  D,\n  Remark,\n  Flag,\n  Name\n) AS\n"
          "select a.ComUnit_ID,\n  a.Hold_No,\n  a.Hold_Num * a.Price,\n  case when a.D = '' or a.D = '1900-01-01' then null else a.D end,\n"
          "  ltrim(rtrim(a.Remark)),\n  case when a.Flag = 'Y' then N'是' else N'否' end,\n  J1.Name\nfrom T a left join U J1 on J1.ID = a.ID",
          "CREATE VIEW V_M (\n  ComUnit_ID,\n  Price_No,\n  Remark,\n  Flag\n) AS\n"
          "select a.ComUnit_ID,\n  a.Price_No,\n  ltrim(rtrim(a.Remark)),\n  case when a.Flag = 'Y' then N'是' else N'否' end\nfrom T a"}},
    };
    for (const auto& c : cases) {
        SchemaCatalogue cat;
        ParseRoutines(cat, {{"a/schema/V_L.view.sql", view}, {"b/schema/lines.columns.sql", list}}, c.firebird);
        ASSERT_EQ(cat.views.size(), 2);
        EXPECT_EQ(cat.views[0].text, c.views[0]) << c.firebird;
        EXPECT_EQ(cat.views[1].text, c.views[1]) << c.firebird;
    }
}

// A column list that is not there, a placeholder left unfilled or filled but not in the list, and a
// column without a name stop the rendering with the reason, instead of leaving columns out.
TEST(ViewText, AColumnListThatDoesNotFitIsRefusedWithTheReason) {
    const ViewColumnLists lists{{"lines", "a.ID, a.{{Doc}}_No"}};
    const struct {
        const char* view;
        const char* reason;
    } cases[] = {
        {"CREATE VIEW V AS select {{columns lenis Doc=Hold}} from T a", "列清单“lenis”不存在"},
        {"CREATE VIEW V AS select {{columns lines}} from T a", "占位“Doc”没有填写"},
        {"CREATE VIEW V AS select {{columns lines Doc=Hold; Num=Hold_Num}} from T a", "没有占位“Num”"},
        {"CREATE VIEW V AS select {{columns lines Doc Hold}} from T a", "缺少“=”"},
        {"CREATE VIEW V AS select {{columns lines Doc=Hold}}, a.N + 1 from T a", "视图 V 的列“a.N + 1”没有名字"},
        {"CREATE VIEW V AS select {{columns lines Doc=Hold from T a", "标记没有结束"},
    };
    for (const auto& c : cases)
        for (bool firebird : {true, false}) {
            try {
                RenderViewStatements(QString::fromUtf8(c.view), firebird, lists);
                ADD_FAILURE() << "rendered: " << c.view;
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.reason))) << e.what();
            }
        }
}

namespace {
// The column list of a view's header.
QStringList headerColumns(const QString& text) {
    static const QRegularExpression head(QStringLiteral("^CREATE\\s+VIEW\\s+\\S+\\s*\\(([^)]*)\\)\\s*AS\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(text);
    QStringList out;
    if (!m.hasMatch()) return out;
    for (const QString& c : m.captured(1).split(',')) out << c.trimmed().toUpper();
    return out;
}

QStringList firebirdColumns(const QString& view) {
    SqlTransaction tx;
    QSqlQuery q = tx.Exec("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME=? order by RDB$FIELD_POSITION",
                          {view.toUpper()});
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
}
}  // namespace

// No view keeps a text per dialect, and each SQL Server view names in its header the columns, in
// their order, that the same view has in a Firebird database.
TEST(ViewText, EveryViewIsOneTextWhoseSqlServerColumnsAreThoseOfFirebird) {
    for (bool firebird : {true, false})
        for (const QString& file : SchemaFiles(firebird))
            EXPECT_FALSE(file.contains(QLatin1String(".view.fb.")) || file.contains(QLatin1String(".view.ms."))) << file.toStdString();
    TestDatabase t;
    const SchemaCatalogue& sqlServer = ProgramSchema(false);
    int compared = 0;
    for (const SchemaRoutine& v : ProgramSchema(true).views) {
        const SchemaRoutine* ms = sqlServer.view(v.name);
        ASSERT_NE(ms, nullptr) << v.name.toStdString();
        if (!FbCatalogue(t.db()).ViewExists(v.name)) {   // a series' view: made here
            SqlTransaction tx(t.db());
            tx.Exec(v.text);
            tx.Commit();
        }
        EXPECT_EQ(headerColumns(ms->text), firebirdColumns(v.name)) << v.name.toStdString();
        ++compared;
    }
    EXPECT_EQ(compared, sqlServer.views.size());
}
