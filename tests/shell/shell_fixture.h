#pragma once
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "shell/main_window.h"
#include "core/operator.h"
#include "shell/operator_password.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

// A fresh database with the shell's operators; the main window and the logged-in operator
// are dropped after each test.
class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        CurOperator = TsOperator();
        // The company units come with the unit subsystem; a minimal table serves here when absent.
        if (SqlValue("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME='CCOMUNIT'") == "0")
            ExecSqlPlain("create table cComUnit (ComUnit_ID varchar(15) not null, ComUnit_Name varchar(80))");
    }
    ~ShellTest() override {
        delete Main_F;
        CurOperator = TsOperator();
    }

    void AddGroup(const QString& group, const QStringList& codes) {
        ASSERT_TRUE(ExecBound("insert into sGroup(Group_ID,Group_Name) values(?,?)", {group, group + "组"}));
        for (const QString& c : codes)
            ASSERT_TRUE(ExecBound("insert into sGroupPower(Group_ID,Function_ID) values(?,?)", {group, c}));
    }
    void AddOperator(const QString& id, const QString& name, const QString& group, const QString& password) {
        ASSERT_TRUE(ExecBound("insert into sOperator(Operator_ID,Operator_Name,Pwd,Group_ID) values(?,?,'',?)",
                                     {id, name, group}));
        if (!password.isEmpty()) {
            ASSERT_TRUE(SaveOperatorPassword(id, password));
        }
    }
    void AddUnit(const QString& id, const QString& name) {
        ASSERT_TRUE(ExecBound("insert into cComUnit(ComUnit_ID,ComUnit_Name) values(?,?)", {id, name}));
    }
    QStringList Messages() const { return t.dialogs.texts(); }

    TestDatabase t;
};

// Runs `act` on the next modal window once its event loop is running.
inline void OnNextModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
}

// A picture of a window for a look by eye.
inline void Screenshot(QWidget* w, const QString& name) { FailureShot(w, QStringLiteral("w4_") + name); }
