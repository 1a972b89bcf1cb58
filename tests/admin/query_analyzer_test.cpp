/*
 * Runs statements in the query analyzer with F4 and checks the grid, the hint text, the messages
 * and the table afterwards. The cases are a select whose password columns must not appear, a
 * change, a faulty statement, and an operator without the right to run anything.
 */
#include "admin/query_analyzer.h"

#include "common/result_grid.h"
#include "tests/config/record_window_fixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {
class QueryAnalyzer : public RecordWindowTest {
protected:
    QueryAnalyzer() {
        // The password is a recognisable text, so that a leak into the grid text can be searched
        // for.
        MVars->ExecBound("insert into sOperator(Operator_ID,Operator_Name,Pwd,Group_ID) values('U1','李四','secret-hash','G1')");
        form = std::make_unique<TSqlFix_F>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void run(const QString& sql) {
        form->mSql->setPlainText(sql);
        form->mSql->setFocus();
        key(form->mSql, Qt::Key_F4);
    }
    std::unique_ptr<TSqlFix_F> form;
};
}  // namespace

TEST_F(QueryAnalyzer, ASelectShowsItsRowsWithoutPasswordColumns) {
    // Columns are dropped by their shown name: of the four selected, Pwd and the alias
    // MyPassword_Hint go, although the alias only holds a name. The heading is left with the
    // number and the group.
    run("select Operator_ID, Pwd, Operator_Name as MyPassword_Hint, Group_ID from sOperator order by Operator_ID");
    EXPECT_EQ(Messages(), QStringList{"命令成功！"});
    EXPECT_EQ(form->dxDBGrid1->RecordCount(), 2);
    EXPECT_EQ(form->pRecordCount->text(), " 记录数：2");
    const QString text = form->GridText();
    EXPECT_TRUE(text.startsWith("OPERATOR_ID\tGROUP_ID")) << text.toStdString();
    EXPECT_FALSE(text.contains("secret-hash"));
    EXPECT_FALSE(text.contains("李四"));
    EXPECT_TRUE(form->mResultText->toPlainText().endsWith(" 记录数：2"));
    Shot(form.get(), "analyzer");
}

TEST_F(QueryAnalyzer, AChangeReportsTheRowsItTouchedAndAnErrorTheServersText) {
    run("update sOperator set Operator_Name = 'x' where Operator_ID <> 'ADMIN'");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    // The condition leaves out ADMIN, so of the two rows only U1 is touched.
    EXPECT_EQ(form->eSqlHint->toPlainText(), "影响行数：1");
    EXPECT_EQ(value("select Operator_Name from sOperator where Operator_ID='U1'"), "x");

    run("selec * from sOperator");
    EXPECT_EQ(Messages(), QStringList{"Sql出错！"});
    EXPECT_TRUE(form->eSqlHint->toPlainText().contains("Token unknown")) << form->eSqlHint->toPlainText().toStdString();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->tsText);
}

TEST_F(QueryAnalyzer, OnlyTheAdministratorRunsStatements) {
    CurOperator.OperatorID = "U1";
    run("delete from sOperator");
    OpenQueryAnalyzer();
    // One refusal comes from F4 in the window already open, the other from opening the analyzer.
    EXPECT_EQ(Messages(), (QStringList{"对不起，只有以超级管理员登录才能使用此功能！", "对不起，只有以超级管理员登录才能使用此功能！"}));
    EXPECT_EQ(value("select count(*) from sOperator"), "2");
}
