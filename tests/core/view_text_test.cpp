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
