// A damaged operator table at login is a damaged database, not a wrong operator ID: the
// operator is told so in Chinese and offered 系统修复.
#include "tests/shell/shell_fixture.h"
#include "tests/support/damaged_files.h"

#include "common/button_edit.h"
#include "core/sql_transaction.h"
#include "shell/login.h"

#include <QPushButton>
#include <QTest>

class DamagedLogin : public ShellTest {};

TEST_F(DamagedLogin, ADamagedOperatorTableAtLoginSaysTheDatabaseIsDamaged) {
    ASSERT_TRUE(DamageTableOfProgramDatabase("sOperator"));
    Tlog_F login;
    login.show();
    QTest::keyClicks(login.eOperator_ID, "ADMIN");
    QTest::keyClick(login.eOperator_ID, Qt::Key_Return);
    ASSERT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
    EXPECT_TRUE(Messages()[0].startsWith("核对操作员时数据库出错：数据库文件 " + MainDatabase().databaseName() + " 已损坏。"))
        << Messages()[0].toStdString();
    EXPECT_FALSE(Messages()[0].contains("page")) << "the engine's words stay in the log";
    EXPECT_TRUE(login.btnReSetup->isVisible()) << "系统修复 is offered";
    EXPECT_FALSE(login.ePassWord->isEnabled());
}
