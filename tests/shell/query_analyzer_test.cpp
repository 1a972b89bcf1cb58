/*
 * Drives the SQL window as a user would, with a statement typed into the editor, then F4 or the
 * grid's menu, and checks the grid, the labels, the message boxes, the saved files and the table
 * itself. The fixture adds operator U1 beside ADMIN, so the counts below start from two rows.
 * Messages gather over all statements of a test, which is why one test empties the list before it
 * saves. Password columns must reach neither the grid nor a file.
 */
#include "core/sql_exec.h"
#include "shell/query_analyzer.h"

#include "common/result_grid.h"
#include "tests/config/record_window_fixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {
class QueryAnalyzer : public RecordWindowTest {
protected:
    QueryAnalyzer() {
        ExecBound("insert into sOperator(Operator_ID,Operator_Name,Pwd,Group_ID) values('U1','李四','secret-hash','G1')");
        form = std::make_unique<TSqlFix_F>();
        form->show();
        // Qt gives keyboard focus only inside the active window, so without this the setFocus in
        // run would not take hold.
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
    // Two of the four columns are withheld: Pwd by its own name and Operator_Name because of its
    // alias, so 李四 must be missing as well.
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
    EXPECT_EQ(form->eSqlHint->toPlainText(), "影响行数：1");
    EXPECT_EQ(value("select Operator_Name from sOperator where Operator_ID='U1'"), "x");

    // The misspelt keyword makes Firebird's parser refuse the text: the message box stays general,
    // the server's own words go to eSqlHint, and tsText comes to the front.
    run("selec * from sOperator");
    EXPECT_EQ(Messages(), QStringList{"Sql出错！"});
    EXPECT_TRUE(form->eSqlHint->toPlainText().contains("Token unknown")) << form->eSqlHint->toPlainText().toStdString();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->tsText);
}

TEST_F(QueryAnalyzer, OnlyTheAdministratorRunsStatements) {
    // The window is already open when the operator changes, so the right has to be asked at F4
    // too. Of the two refusals expected, one comes from run and one from OpenQueryAnalyzer.
    CurOperator.OperatorID = "U1";
    run("delete from sOperator");
    OpenQueryAnalyzer();
    EXPECT_EQ(Messages(), (QStringList{"对不起，只有以超级管理员登录才能使用此功能！", "对不起，只有以超级管理员登录才能使用此功能！"}));
    EXPECT_EQ(value("select count(*) from sOperator"), "2");
}

TEST_F(QueryAnalyzer, TheGridSavesAsTextOrWebPageWithoutPasswordColumns) {
    // The name holds HTML's special characters, which the text file keeps and the web page must
    // escape.
    ExecBound("insert into sOperator(Operator_ID,Operator_Name,Pwd,Group_ID) values('U2','<b>&王','x-hash','G1')");
    run("select Operator_ID, Pwd, Operator_Name from sOperator where Operator_ID<>'ADMIN' order by Operator_ID");
    // Drops the select's own success message, so the later list holds the two saves alone.
    t.dialogs.shown.clear();
    QMenu* menu = form->dxDBGrid1->Menu();
    QStringList shownItems;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator()) shownItems << a->text();
    EXPECT_EQ(shownItems, (QStringList{"存成 EXCEL 文件", "存成 TXT 文件", "存成 HTML 文件", "按所选内容查找", "打印"}));
    menu->popup(form->dxDBGrid1->viewport()->mapToGlobal(QPoint(10, 10)));
    Shot(menu, "analyzer_menu");
    menu->hide();

    const QString text = t.home() + QStringLiteral("结果");
    const QString page = t.home() + QStringLiteral("结果.htm");
    // Answers for the two save dialogs, in trigger order; the third trigger further down finds
    // none left, which counts as cancelling.
    t.dialogs.files = {text, page};
    form->N_TXT->trigger();
    form->N_HTML->trigger();
    ASSERT_EQ(t.dialogs.fileRequests.size(), 2);
    EXPECT_EQ(t.dialogs.fileRequests[0].filter, "文本文件(*.Txt)");
    EXPECT_EQ(t.dialogs.fileRequests[1].filter, "HTML文件(*.Html);;(*.Htm)");
    QFile txt(text + QStringLiteral(".Txt"));   // a name without extension takes the kind's
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(txt.readAll()), "OPERATOR_ID\tOPERATOR_NAME\nU1\t李四\nU2\t<b>&王\n");
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString web = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(web.contains("<tr><th>OPERATOR_ID</th><th>OPERATOR_NAME</th></tr>")) << web.toStdString();
    EXPECT_TRUE(web.contains("<tr><td>U2</td><td>&lt;b&gt;&amp;王</td></tr>")) << web.toStdString();
    EXPECT_FALSE(web.contains("hash"));
    EXPECT_EQ(Messages(), (QStringList{"文件保存完毕！", "文件保存完毕！"}));

    t.dialogs.shown.clear();
    form->N_TXT->trigger();   // cancelled: nothing written, nothing said
    EXPECT_TRUE(Messages().isEmpty());
}
