// The supplier card typed with keys on a fresh embedded database: numbering, refusals, the
// name question across units and texts stored as typed.
#include <gtest/gtest.h>

#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/supplier_card.h"
#include "core/schema_catalogue.h"
#include "tests/purchase/query_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"
#include "config/config_services.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

namespace {
QStringList rows(const QString& sql, const QVariantList& values = {}) { return QueryRows(sql, values); }

// Fixture for the card tests. GoogleTest builds a new one for each test, and with it a new
// TestDatabase, but the settings in SysPara, MVars and CurOperator are global and outlive a test.
class SupplierCardTest : public ::testing::Test {
protected:
    TestDatabase t;
    void SetUp() override {
        DBVarObj->CurComUnitID = QStringLiteral("01");
        MVars->LogDate = QDate(2024, 5, 10);
        MVars->LogDateText = QStringLiteral("2024-05-10");
        MVars->InputDateText = QStringLiteral("2024-05-10");
        // A fresh operator drops whatever an earlier test left, before the name expected in new
        // records is set.
        CurOperator = TsOperator{};
        CurOperator.OperatorName = QStringLiteral("张三");
        // Reset here because the test of type and province names switches it on and does not
        // switch it back.
        SysPara.UseSupplyType = QString();
        // Unit 01 starts at 0300009, so the next number must carry into the tens. Unit 02 holds
        // 乙供应商, the name used to see when a name of another unit raises a question.
        for (auto [unit, id, name] : {std::tuple{"01", "0300009", "丙供应商"}, {"02", "0300001", "乙供应商"}})
            exec("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status) "
                 "values(?,?,?,'03','使用')",
                 {unit, id, name});
    }
    // Digits come as keys; Chinese comes from the input method as committed text.
    static void type(QLineEdit* e, const QString& text) {
        // The field is cleared first, so the text replaces what was there, and an empty text
        // simply leaves the field empty.
        e->setFocus();
        e->clear();
        for (QChar ch : text) {
            if (ch.unicode() < 128) QTest::keyClick(e, ch.toLatin1());
            else e->insert(ch);
        }
    }
    // The seeded 0300009 is left out, so an empty list means the card wrote nothing. Of
    // SupplySelf_ID just the first four characters are compared.
    QStringList savedOfUnit1() {
        return rows("select SupplierCom_ID,SupplierCom_Name,substring(SupplySelf_ID from 1 for 4),Code_Status,PostNo "
                    "from cSupplierCom where ComUnit_ID='01' and SupplierCom_ID<>'0300009' order by SupplierCom_ID");
    }
};

TEST_F(SupplierCardTest, NewSuppliersAreNumberedOnAndTheNextStartsAtOnce) {
    TSupplierComIn_F w;
    w.show();
    w.btnAddClick();
    EXPECT_EQ(w.Text("eSupplierCom_ID"), "0300010") << "after 0300009, not 03000010 nor 0300001";
    EXPECT_TRUE(w.Edit("eSupplierCom_ID")->isVisible());
    EXPECT_FALSE(w.Edit("eSupplySelf_ID")->isVisible()) << "supplier types not in use";
    EXPECT_FALSE(w.NamePanel("eSupplyType_ID")->isVisible());
    // The apostrophe checks that a name reaches the table unharmed by SQL quoting.
    type(w.Edit("eSupplierCom_Name"), QStringLiteral("供应商'甲"));
    type(w.Edit("ePostNo"), QStringLiteral("100010"));
    // F5 pressed inside an edit has to save as the button does.
    QTest::keyClick(w.Edit("ePostNo"), Qt::Key_F5);
    EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(savedOfUnit1(), QStringList{"0300010|供应商'甲|0101|使用|100010"});
    EXPECT_EQ(w.ActionCode, 'A') << "the next supplier starts by itself";
    // The follow-up number is one above the supplier just saved, 0300010 giving 0300011.
    EXPECT_EQ(w.Text("eSupplierCom_ID"), "0300011");
    EXPECT_TRUE(w.Text("eSupplierCom_Name").isEmpty());
    EXPECT_EQ(w.Text("eLicenseEnd_Date"), "2026-05-10") << "the end dates last shown stay";
}

TEST_F(SupplierCardTest, TypeAndProvinceShowTheirNamesBesideTheCodes) {
    SysPara.UseSupplyType = QStringLiteral("Y");
    exec("insert into cSupplyType(SupplyType_ID,SupplyType_Name) values('01','批发商')");
    exec("insert into cProvince(Province_ID,Province_Name) values('44','广东')");
    TSupplierComIn_F w;
    w.show();
    w.btnAddClick();
    w.Edit("eSupplyType_ID")->setText(QStringLiteral("01"));   // read-only: filled by its picker
    type(w.Edit("eProvince_ID"), QStringLiteral("44"));
    EXPECT_EQ(w.findChild<QLabel*>("eSupplyType_Name")->text(), "批发商");
    EXPECT_EQ(w.findChild<QLabel*>("eProvince_Name")->text(), "广东");
    // No province 45 was inserted, so the name shown for 44 must disappear and not linger beside
    // the new code.
    type(w.Edit("eProvince_ID"), QStringLiteral("45"));
    EXPECT_EQ(w.NamePanel("eProvince_ID")->text(), "") << "an unknown code has no name";
    EXPECT_TRUE(w.NamePanel("eSupplyType_ID")->isVisible());
}

TEST_F(SupplierCardTest, RefusalsAndTheNameQuestionWriteNothingUntilAnswered) {
    // The cases run on one database. Both refusals come without a scripted answer, while the name
    // question takes one, and its answer alone decides whether a row is written.
    const struct {
        const char* what;
        const char* name;
        const char* postNo;
        QList<int> answers;
        const char* message;   // the first message shown
        bool saved;
    } cases[] = {
        {"post code of five", "丁供应商", "10001", {}, "邮编长度为6位！", false},
        {"no name", "", "", {}, "供应商名称不能为空！", false},
        {"name of another unit, not kept", "乙供应商", "", {IDNO}, "此供应商名称已存在，确实要保存吗？", false},
        {"name of another unit, kept", "乙供应商", "", {IDYES}, "此供应商名称已存在，确实要保存吗？", true},
    };
    for (const auto& c : cases) {
        // A supplier saved by an earlier case would spoil the count and could raise the name
        // question, so just the seeded one is kept.
        exec("delete from cSupplierCom where ComUnit_ID='01' and SupplierCom_ID<>'0300009'");
        t.dialogs.shown.clear();
        t.dialogs.answers = c.answers;
        TSupplierComIn_F w;
        w.show();
        w.btnAddClick();
        type(w.Edit("eSupplierCom_Name"), QString::fromUtf8(c.name));
        type(w.Edit("ePostNo"), QString::fromUtf8(c.postNo));
        w.btnOK->click();
        // value(0) yields an empty text when no dialog came up, so the comparison fails cleanly
        // instead of reading past the list.
        EXPECT_EQ(t.dialogs.texts().value(0), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(savedOfUnit1().size(), c.saved ? 1 : 0) << c.what;
        if (!c.saved) {
            EXPECT_TRUE(w.btnOK->isEnabled()) << c.what << ": the card keeps its input";
            EXPECT_EQ(w.Text("eSupplierCom_Name"), QString::fromUtf8(c.name)) << c.what;
        }
    }
}

// Pasted text is cut where the card's limits fall, counted in GBK bytes as its save counts
// them: what the edit holds is saved whole.
TEST_F(SupplierCardTest, PastedTextIsCutWhereItsSaveLimitFallsAndSavedAsItStands) {
    // U+5F20 takes two bytes in GBK. With a limit of 30 bytes, 15 of them fit exactly; 14 and "ab"
    // also make 30 and stay whole; 15 and "a" make 31 and lose the "a". The supplier name has 60
    // bytes: 丁 and 29 more characters.
    const struct {
        const char* edit;
        QString pasted;
        QString kept;
    } cases[] = {
        {"elinkMan_Name", QString(40, QChar(0x5F20)), QString(15, QChar(0x5F20))},   // 30 bytes
        {"elinkMan_Name", QString(14, QChar(0x5F20)) + "ab", QString(14, QChar(0x5F20)) + "ab"},
        {"elinkMan_Name", QString(15, QChar(0x5F20)) + "a", QString(15, QChar(0x5F20))},
        {"eSupplierCom_Name", "丁" + QString(30, QChar(0x5F20)), "丁" + QString(29, QChar(0x5F20))},   // 60 bytes
    };
    for (const auto& c : cases) {
        exec("delete from cSupplierCom where ComUnit_ID='01' and SupplierCom_ID<>'0300009'");
        t.dialogs.shown.clear();
        TSupplierComIn_F w;
        w.show();
        w.btnAddClick();
        // A name is needed in every case, as the card refuses to save without one.
        type(w.Edit("eSupplierCom_Name"), "丁供应商");
        QLineEdit* e = w.Edit(c.edit);
        e->setFocus();
        // Selecting the text makes the paste replace it; otherwise the name typed above would take
        // up part of the limit.
        e->selectAll();
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->text(), c.kept) << c.edit;
        // Focus leaves the edit before the save, so the edit's handling of lost focus, if it has
        // any, has run by then.
        w.Edit("eRemark")->setFocus();
        w.btnOK->click();
        EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
        // The column is the edit's name without its leading "e", elinkMan_Name giving
        // linkMan_Name, so a new case must use an edit that follows this pattern.
        EXPECT_EQ(rows("select " + QString(c.edit).mid(1) + " from cSupplierCom where ComUnit_ID='01' and SupplierCom_ID<>'0300009'"),
                  QStringList{c.kept});
    }
}

TEST_F(SupplierCardTest, ModifyFromTheEditorKeepsTheCodeAndAsksOnlyAboutNamesOfTheUnit) {
    exec("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status,Input_Man) "
         "values('01','0300010','戊供应商','03','使用','李四')");
    bool seen = false;
    // EditSupplier blocks while its dialog is open. The timer is therefore set beforehand and
    // fires inside the dialog's event loop, where the lambda finds the card as the active modal
    // window.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TSupplierComIn_F*>(QApplication::activeModalWidget());
        // Inside a lambda this assertion leaves the lambda alone and not the test, so seen stays
        // false and is checked after the call.
        ASSERT_TRUE(w);
        seen = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("供应商修改"));
        EXPECT_FALSE(w->Edit("eSupplierCom_ID")->isEnabled());
        type(w->Edit("eSupplierCom_Name"), QStringLiteral("乙供应商"));   // another unit's name: no question
        w->eCode_Status->setCurrentText(QStringLiteral("暂停"));
        w->btnOK->click();
        // If the save was refused the card is still open; closing it here lets EditSupplier return
        // instead of hanging the test.
        if (w->isVisible()) w->done(0);
    });
    EditSupplier('E', " and SupplierCom_ID='0300010' ", "03");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
    // The stored input man stays 李四 although 张三 is the current operator: a change does not take
    // over the record.
    EXPECT_EQ(rows("select SupplierCom_Name,Code_Status,Input_Man from cSupplierCom where SupplierCom_ID='0300010' and ComUnit_ID='01'"),
              QStringList{"乙供应商|暂停|李四"});
    EXPECT_TRUE(DBVarObj->DataChanged);
}
// An abbreviation typed by hand survives opening the card to modify; a name typed afresh gives its own.
TEST_F(SupplierCardTest, AStoredAbbreviationStaysUntilTheNameIsTyped) {
    exec("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,S_Abbr,Supplier_Level,Code_Status) "
         "values('01','0300012','庚供应商','GENGHAND','03','使用')");
    // A null name means the field is left alone. In the second case the new name yields its
    // initials, 辛供应商 giving XGYS.
    const struct { const char* name; const char* abbr; } cases[] = {{nullptr, "GENGHAND"}, {"辛供应商", "XGYS"}};
    for (const auto& c : cases) {
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TSupplierComIn_F*>(QApplication::activeModalWidget());
            ASSERT_TRUE(w);
            EXPECT_EQ(w->Text("eS_Abbr"), QStringLiteral("GENGHAND"));
            if (c.name) type(w->Edit("eSupplierCom_Name"), QString::fromUtf8(c.name));
            // The phone is changed in both cases, so the first one also saves an edited card while
            // its abbreviation must stay.
            type(w->Edit("eTel"), QStringLiteral("020-5"));
            w->btnOK->click();
            if (w->isVisible()) w->done(0);
        });
        EditSupplier('E', " and SupplierCom_ID='0300012' ", "03");
        EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(rows("select S_Abbr from cSupplierCom where SupplierCom_ID='0300012'"), QStringList{c.abbr}) << c.abbr;
        // The second case again expects the stored GENGHAND on opening, so name and abbreviation
        // are put back after each pass.
        exec("update cSupplierCom set SupplierCom_Name='庚供应商',S_Abbr='GENGHAND' where SupplierCom_ID='0300012'");
    }
}
// A paused, approved supplier opens as it is stored: a save keeps it paused and its approved
// name cannot be changed.
TEST_F(SupplierCardTest, APausedApprovedSupplierOpensAsStored) {
    // SetUp does not reset this global setting, so the test clears it itself once the card has
    // closed.
    SysPara.SupplierMustAudit = QStringLiteral("Y");
    exec("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status,Audit_SState) "
         "values('01','0300011','己供应商','03','暂停','通过')");
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TSupplierComIn_F*>(QApplication::activeModalWidget());
        // Without a card the lambda just returns; the check of seen after the call reports it.
        if (!w) return;
        seen = true;
        EXPECT_EQ(w->eCode_Status->currentText(), QStringLiteral("暂停"));
        // An approved name is read-only, whereas the lock by accounts in the next test disables
        // the edit.
        EXPECT_TRUE(w->Edit("eSupplierCom_Name")->isReadOnly());
        type(w->Edit("eTel"), QStringLiteral("020-1234"));
        w->btnOK->click();
        if (w->isVisible()) w->done(0);
    });
    EditSupplier('E', " and SupplierCom_ID='0300011' ", "03");
    SysPara.SupplierMustAudit = QString();
    EXPECT_TRUE(seen);
    // The phone number proves that the save went through, and the status beside it that the card
    // did not turn 暂停 back into 使用.
    EXPECT_EQ(rows("select SupplierCom_Name,Code_Status,Tel from cSupplierCom where SupplierCom_ID='0300011'"),
              QStringList{"己供应商|暂停|020-1234"});
}
// With the accounts kept by amount (AccDefAmt) the name of a supplier whose stock-in amounts
// add up to anything but exactly 0 cannot be changed; no stock-in at all counts as not 0.
TEST_F(SupplierCardTest, TheAccountsLockTheNameOfASupplierWithMoneyOnIt) {
    SysPara.AccDefAmt = QStringLiteral("Y");
    // The amounts are chosen by their sum: no rows gives no sum and locks the name, 50 and -50
    // give 0 and free it, 100 locks it.
    const struct {
        const char* id;
        QList<double> paid;   // Real_Amt of its stock-in rows in unit 01
        bool nameEditable;
    } cases[] = {{"0300021", {}, false}, {"0300022", {50, -50}, true}, {"0300023", {100}, false}};
    // Declared outside the loop so the numbers run on across suppliers: 0300022 gets lists 1 and
    // 2, 0300023 gets 3, and no two stock-in rows share a number.
    int listNo = 0;
    for (const auto& c : cases) {
        // arg replaces both places marked %1, so the code also ends the name, as in 供应商0300021.
        exec(QStringLiteral("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status) "
                            "values('01','%1','供应商%1','03','使用')").arg(c.id));
        for (double amount : c.paid)
            exec(QStringLiteral("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,Material_ID,StorePos_ID,In_Num,Out_Num,"
                                "Supplier_Com,Real_Amt) values('01',%1,'I%1',1,'M1',1,1,0,'%2',%3)")
                     .arg(++listNo).arg(c.id).arg(amount));
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TSupplierComIn_F*>(QApplication::activeModalWidget());
            ASSERT_TRUE(w);
            seen = true;
            EXPECT_EQ(w->Edit("eSupplierCom_Name")->isEnabled(), c.nameEditable) << c.id;
            // The abbreviation is locked together with the name, while the phone stays open to
            // changes.
            EXPECT_EQ(w->Edit("eS_Abbr")->isEnabled(), c.nameEditable) << c.id;
            EXPECT_TRUE(w->Edit("eTel")->isEnabled()) << c.id;
            // The card is closed without saving, as the test looks just at which edits are
            // enabled.
            w->done(0);
        });
        EditSupplier('E', QStringLiteral(" and SupplierCom_ID='%1' ").arg(c.id), "03");
        EXPECT_TRUE(seen) << c.id;
    }
    SysPara.AccDefAmt = QString();
}
// The card hands both dialects' P_CSUPPLIERCOM one list of values: the procedures take the
// same parameters in the same order, and SQL Server numbers under lock as Firebird does.
TEST(SupplierProcedure, BothDialectsTakeTheSameParametersInOrder) {
    // Gives the parameter names from the head of a procedure, the text between its name and the
    // first whole word AS. The head may span lines, so the dot has to match line breaks. A
    // parameter such as "@SupplierCom_ID varchar(8)" becomes SUPPLIERCOM_ID.
    const auto names = [](const QString& text) {
        static const QRegularExpression head(QStringLiteral("PROCEDURE\\s+\\S+\\s*(.*?)\\bAS\\b"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
        QString list = head.match(text).captured(1).trimmed();
        // One dialect may put its list in brackets and the other not; the outer pair is cut off so
        // that both split alike.
        if (list.startsWith('(')) list = list.mid(1, list.size() - 2);
        QStringList out;
        for (const QString& p : list.split(',')) out << p.trimmed().remove('@').section(' ', 0, 0).toUpper();
        return out;
    };
    // The flag picks the dialect: true gives the Firebird catalogue, false that of SQL Server.
    const SchemaRoutine* fb = ProgramSchema(true).procedure("P_CSUPPLIERCOM");
    const SchemaRoutine* ms = ProgramSchema(false).procedure("P_CSUPPLIERCOM");
    ASSERT_TRUE(fb && ms);
    const QStringList fbNames = names(fb->text);
    // If neither head matched, both lists would hold one empty name and still be equal. The count
    // and the name at index 2 rule that out. A parameter added to the procedures changes the 38.
    EXPECT_EQ(fbNames.size(), 38);
    EXPECT_EQ(fbNames.value(2), "SUPPLIERCOM_ID");
    EXPECT_EQ(names(ms->text), fbNames);
    // These hints keep an update lock until the transaction ends, so two saves at the same time
    // cannot read the same last number. The text is matched literally, spacing and case included.
    EXPECT_TRUE(ms->text.contains("with (updlock, holdlock)"));
}
}  // namespace
