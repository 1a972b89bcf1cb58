// The checks that read a failed query as a safe default (a right denied, a code in use, a table
// missing) tell a lost link to the server as such instead: the action ends with the one box of a
// lost connection, never with "in use" or "no right", and the next action connects again.
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "config/code_editor.h"
#include "config/code_tables.h"
#include "core/database_errors.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/support/server_workstation.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace lookup_lost_connection_test {
const QString kLookupPassword = QStringLiteral("Look-Cut-8");

// Unit 1 is used by a goods; operator 0001 of group G1 holds no right and no restriction.
const QString kRows = QStringLiteral(
    "insert into cMaterialUnit (MaterialUnit_ID, MaterialUnit_Name) values ('1', '袋');\n"
    "insert into aMaterial (Material_ID, Material_Name, Material_Unit, Use_Flag) values ('01020001', '板蓝根颗粒', '1', 'Y');\n");

// What the caller of a check sees: "lost" when it was told of the lost link, else what it read.
QString seen(const std::function<QString()>& check) {
    try {
        return check();
    } catch (const SqlError& e) {
        return IsConnectionLost(e) ? QStringLiteral("lost") : QStringLiteral("error: ") + e.message;
    }
}

QString yesNo(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

class Workstation {
public:
    QString Open() {
        const QString why = station.StartLinked(kLookupPassword, kRows);
        CurOperator = TsOperator();
        CurOperator.OperatorID = QStringLiteral("0001");
        CurOperator.OperatorName = QStringLiteral("收银员");
        CurOperator.GroupID = QStringLiteral("G1");
        DBVarObj->CurComUnitID = QStringLiteral("1");
        return why;
    }
    ~Workstation() {
        CurOperator = TsOperator();
        DBVarObj->CurComUnitID.clear();
    }
    std::string Told() const { return station.dialogs.texts().join('|').toStdString(); }
    ServerWorkstation station;
};
}  // namespace lookup_lost_connection_test

using namespace lookup_lost_connection_test;

TEST(LookupLostConnection, ALostLinkIsThrownToTheActionNeverReadAsNoRightOrInUseOrMissing) {
    Workstation w;
    ASSERT_EQ(w.Open(), "");
    const struct {
        const char* what;
        std::function<QString()> check;
        const char* back;   // what the check reads once the server is back
    } cases[] = {
        {"rights check", [] { return yesNo(DBVarObj->CheckPower(QStringLiteral("BD"))); }, "no"},
        {"own data", [] { return yesNo(DBVarObj->CheckOwnData(QStringLiteral("别人"))); }, "yes"},
        {"code in use", [] { return yesNo(CodeInUse(QStringLiteral("cMaterialUnit"), QStringLiteral("1"))); }, "yes"},
        {"goods in use", [] { return yesNo(MaterialInUse(QStringLiteral("01020001"))); }, "no"},
        {"code tables kept current",
         [] {
             QString error;
             if (EnsureCodeTables(MainDatabase(), &error)) return QStringLiteral("current");
             return error.startsWith(kConnectionLostMessage) ? QStringLiteral("lost") : error;
         },
         "current"},
    };
    w.station.server.Stop();
    for (const auto& c : cases) {
        QApplication::processEvents();   // each check is an action of its own
        w.station.dialogs.shown.clear();
        EXPECT_EQ(seen(c.check), "lost") << c.what;
        EXPECT_EQ(w.Told(), "") << c.what << ": told by the action's handler, not as a refusal";
    }
    ASSERT_EQ(w.station.server.Start(kLookupPassword), "");
    for (const auto& c : cases) {
        QApplication::processEvents();
        EXPECT_EQ(seen(c.check), c.back) << c.what;
    }
}

TEST(LookupLostConnection, DeletingACodeWithTheServerAwayTellsTheLostConnectionNotACodeInUse) {
    Workstation w;
    ASSERT_EQ(w.Open(), "");
    CurOperator.OperatorID = kAdminID;
    TCodeIn_F editor;
    editor.SetTable(QStringLiteral("cMaterialUnit"), QStringLiteral("计量单位"));
    editor.LoadList();
    editor.show();
    ASSERT_GT(editor.DBGrid1->RecordCount(), 0);
    editor.DBGrid1->setCurrentIndex(editor.DBGrid1->Model()->index(0, 0));
    w.station.server.Stop();
    QApplication::processEvents();
    QTest::mouseClick(editor.btnDel, Qt::LeftButton);
    EXPECT_EQ(w.Told(), kConnectionLostMessage.toStdString());
    EXPECT_EQ(editor.ActionCode, '0');
}
