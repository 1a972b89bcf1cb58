// The supplier query on a fresh embedded database: the status set per unit, 显示所有记录 within
// the unit's real suppliers, the delete refused for a supplier with stock-in rows, and the four
// certificate warnings, from the menu and after login.
#include "core/sql_exec.h"
#include "purchase/supplier_query.h"

#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/pinyin.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "platform/ini_file.h"
#include "purchase/purchase_order_window.h"
#include "shell/function_openers.h"
#include "tests/common/modal_driver.h"
#include "tests/purchase/query_rows.h"
#include "tests/shell/shell_fixture.h"
#include "shell/shell_services.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {
// The texts of one field of a supplier list, in the list's order.
QStringList column(const TQrycSupplierCom_F* w, const QString& field) {
    // Reads the grid's model, not the table, so a test sees what the window lists at that moment.
    const TResultModel* m = w->dxDBGrid1->Model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->Text(r, m->FieldIndex(field)).trimmed();
    return out;
}

// The main window of an administrator working in unit 01.
class SupplierWindowTest : public ShellTest {
protected:
    void SetUp() override {
        new TMain_F;
        Main_F->resize(1200, 800);
        Main_F->show();
        DBVarObj->LoadOperator("ADMIN");
        DBVarObj->CurComUnitID = "01";
    }
};

// Opens the query window on five suppliers without running it. Unit 01 has S1 and S2 at level 03,
// qch001 at level 00 and U2 at level 02; unit 02 has an S1 of its own. Just the first two belong
// in the list, so the others turn up as extra codes if the level or unit condition is lost.
class SupplierQueryTest : public SupplierWindowTest {
protected:
    TQrycSupplierCom_F* q = nullptr;
    void SetUp() override {
        // The base comes first because the rest needs its main window and current unit.
        SupplierWindowTest::SetUp();
        // The same code in two units; the unit's opening-stock supplier and a company unit
        // mirrored as a supplier.
        for (auto [unit, id, name, level] : {std::tuple{"01", "S1", "甲供应商", "03"}, {"02", "S1", "甲供应商", "03"},
                                             {"01", "S2", "乙供应商", "03"}, {"01", "qch001", "期初供应商", "00"},
                                             {"01", "U2", "西店", "02"}})
            ExecBound("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status) "
                             "values(?,?,?,?,'使用')",
                             {unit, id, name, level});
        OpenQrycSupplierCom(Main_F);
        q = qobject_cast<TQrycSupplierCom_F*>(Main_F->FindOpenForm("QrycSupplierCom_F")->widget());
    }
    QStringList shown(const QString& field) const { return column(q, field); }
    QString focusedCode() const {
        const TResultModel* m = q->dxDBGrid1->Model();
        return m->Text(q->dxDBGrid1->currentIndex().row(), m->FieldIndex("SupplierCom_ID")).trimmed();
    }
    void focus(const QString& code) {
        // The position in the texts equals the model row, as column() walks the model from row 0.
        // An unlisted code gives -1, and the fatal assertion then leaves just this helper: the
        // test goes on with the row that was current before.
        const int row = shown("SupplierCom_ID").indexOf(code);
        ASSERT_GE(row, 0) << code.toStdString();
        const TResultModel* m = q->dxDBGrid1->Model();
        q->dxDBGrid1->setCurrentIndex(m->index(row, m->FieldIndex("SupplierCom_ID")));
    }
};
}  // namespace

TEST_F(SupplierQueryTest, OnlyTheUnitsRealSuppliersAreListedAlsoAfterShowingAllRecords) {
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), "供应商查询");
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 0);   // nothing before 查询
    q->bAppend->click();
    EXPECT_EQ(shown("SupplierCom_ID"), (QStringList{"S1", "S2"}));
    focus("S2");
    // focus() made the code cell of S2 current, so the filter keeps the rows whose code equals S2.
    // Showing all records must then bring back two rows and not the five in the table: it lifts
    // the filter, not the conditions on unit and level.
    ASSERT_TRUE(q->dxDBGrid1->FilterBySelected('='));
    EXPECT_EQ(shown("SupplierCom_ID"), QStringList{"S2"});
    q->dxDBGrid1->NViewAllRec->trigger();
    EXPECT_EQ(shown("SupplierCom_ID"), (QStringList{"S1", "S2"}));
    Screenshot(Main_F, "supplier_query");
}

TEST_F(SupplierQueryTest, TheStatusChangesInTheCurrentUnitOnlyAndOnlyWhenConfirmed) {
    ASSERT_NE(q, nullptr);
    q->bAppend->click();
    // The steps build on one another, because the row keeps the status of the step before. The
    // refusal leaves 使用, so the second step asks the same question again; its confirmation gives
    // 暂停, and the third question therefore offers 使用.
    const struct {
        int answer;
        const char* question;
        const char* status;   // of S1 in unit 01 afterwards
    } steps[] = {
        {IDNO, "确实要将S1( 甲供应商 )设置为暂停状态吗？", "使用"},
        {IDYES, "确实要将S1( 甲供应商 )设置为暂停状态吗？", "暂停"},
        {IDYES, "确实要将S1( 甲供应商 )设置为使用状态吗？", "使用"},
    };
    for (const auto& s : steps) {
        focus("S1");
        // Messages gather across the steps; without clearing them the comparison below would also
        // see earlier questions. The answer must be laid ready before the trigger, which asks
        // while it runs.
        t.dialogs.shown.clear();
        t.dialogs.answers = {s.answer};
        q->NSetCodeStatus->trigger();
        EXPECT_EQ(Messages(), QStringList{QString::fromUtf8(s.question)});
        // Both units have a supplier S1, so an update by code alone would also change the second
        // row, which must read 使用 after each step.
        EXPECT_EQ(QueryRows("select ComUnit_ID,Code_Status from cSupplierCom where SupplierCom_ID='S1' order by ComUnit_ID"),
                  (QStringList{"01|" + QString::fromUtf8(s.status), "02|使用"}));
        EXPECT_EQ(shown("Code_Status").value(0), QString::fromUtf8(s.status));
    }
}

TEST_F(SupplierQueryTest, ASuspendedSupplierStaysListedButLeavesTheOrdersPicker) {
    q->bAppend->click();
    focus("S1");
    t.dialogs.answers = {IDYES};
    q->NSetCodeStatus->trigger();
    EXPECT_EQ(shown("Code_Status"), (QStringList{"暂停", "使用"}));
    QStringList offered;
    // Registered before the click because the picker is modal: its codes must be read while it is
    // open, before ButtonClick returns.
    WhenShown<TPopCode_F>([&offered](TPopCode_F* f) {
        const TResultModel* m = f->DBGrid_Code->Model();
        for (int r = 0; r < m->rowCount(); ++r) offered << m->RawText(r, m->FieldIndex("SupplierCom_ID")).trimmed();
    });
    TInDent_F order;
    order.btnAddClick();
    emit order.eSupplierCom_ID->ButtonClick();
    EXPECT_EQ(offered, (QStringList{"S2", "U2"})) << "a company unit may be ordered from; a suspended supplier not";
}

TEST_F(SupplierQueryTest, ASupplierWithStockInRowsIsNotDeleted) {
    ASSERT_NE(q, nullptr);
    // One stock-in row naming S1 is enough to put it in use; S2 has none and serves as the
    // counterpart that can be deleted.
    ExecBound("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,Material_ID,StorePos_ID,In_Num,Out_Num,Supplier_Com) "
                     "values('01',1,'I1',1,'M1',1,1,0,'S1')");
    q->bAppend->click();
    focus("S1");
    QTest::mouseClick(q->btnDel, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{"此供应商已被入库表使用，不能删除！"});
    focus("S2");
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(q->btnDel, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{"确实要删除这条记录吗？"});
    // S2 is gone and both S1 rows remain. Sorting by unit alone settles the order, as each unit
    // has one row of level 03 left.
    EXPECT_EQ(QueryRows("select ComUnit_ID,SupplierCom_ID from cSupplierCom where Supplier_Level='03' order by ComUnit_ID"),
              (QStringList{"01|S1", "02|S1"}));
    EXPECT_EQ(shown("SupplierCom_ID"), QStringList{"S1"});
}

namespace {
// The same, with suppliers that must be audited: the rows written before the states existed
// have none yet.
class SupplierAuditQueryTest : public SupplierQueryTest {
protected:
    // The parameter is set ahead of the base because the base opens the window, and the audit
    // buttons are checked without reopening it.
    void SetUp() override {
        SysPara.SupplierMustAudit = "Y";
        SupplierQueryTest::SetUp();
    }
};
}  // namespace

// 审核 and 修改 open the focused supplier's card and the list comes back on it; 供货历史 opens
// from a double click; 更新简码 rewrites the unit's abbreviations from the names.
TEST_F(SupplierAuditQueryTest, SuppliersAreAuditedModifiedAndLookedUpFromTheList) {
    ASSERT_NE(q, nullptr);
    // The inserts do not name Audit_SState, yet distinct yields a single value once the window is
    // open, so all five rows read 未审核 and none is left null.
    EXPECT_EQ(QueryRows("select distinct Audit_SState from cSupplierCom"), QStringList{"未审核"});
    EXPECT_TRUE(q->btnAudit->isVisible());
    EXPECT_TRUE(q->btnSetAuditState->isVisible());
    EXPECT_FALSE(q->btnEdit->isEnabled());
    q->bAppend->click();
    EXPECT_TRUE(q->btnEdit->isEnabled());
    EXPECT_TRUE(q->NSupHis->isEnabled());

    focus("S2");
    // The card blocks inside the click further down, so this callback must be in place beforehand.
    // F5 saves the card and ends it, which lets the click return.
    WhenShown<QDialog>([](QDialog* card) {
        EXPECT_EQ(card->windowTitle(), "供应商审核");
        auto* audit = card->findChild<QComboBox*>("eAudit_SState");
        ASSERT_NE(audit, nullptr);
        EXPECT_EQ(audit->currentText(), "未审核");
        audit->setCurrentText("通过");
        QTest::keyClick(card, Qt::Key_F5);
    });
    QTest::mouseClick(q->btnAudit, Qt::LeftButton);
    EXPECT_EQ(QueryRows("select ComUnit_ID,Audit_SState from cSupplierCom where SupplierCom_ID='S2'"), QStringList{"01|通过"});
    EXPECT_EQ(shown("Audit_SState").value(shown("SupplierCom_ID").indexOf("S2")), "通过");
    EXPECT_EQ(focusedCode(), "S2");

    focus("S1");
    WhenShown<QDialog>([](QDialog* card) {
        EXPECT_EQ(card->windowTitle(), "供应商修改");
        auto* tel = card->findChild<QLineEdit*>("eTel");
        ASSERT_NE(tel, nullptr);
        QTest::keyClicks(tel, "020-88");
        QTest::keyClick(card, Qt::Key_F5);
    });
    QTest::mouseClick(q->btnEdit, Qt::LeftButton);
    EXPECT_EQ(QueryRows("select ComUnit_ID,Tel from cSupplierCom where SupplierCom_ID='S1' order by ComUnit_ID"),
              (QStringList{"01|020-88", "02|"}));
    EXPECT_EQ(shown("Tel").value(shown("SupplierCom_ID").indexOf("S1")), "020-88");

    focus("S2");
    QString history;
    WhenShown<TPopCode_F>([&history](TPopCode_F* f) { history = f->windowTitle(); });
    const QRect cell = q->dxDBGrid1->visualRect(q->dxDBGrid1->currentIndex());
    // Mouse events go to the viewport, the widget the cells are painted on. A Qt item view takes a
    // double click only on the cell that was pressed before it, so the press and release at the
    // same point have to come first.
    QTest::mousePress(q->dxDBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(q->dxDBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(q->dxDBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(history.contains("乙供应商") && history.contains("供货历史")) << history.toStdString();

    // X in the rows of both units tells rewritten rows from untouched ones: S1 and S2 of unit 01
    // must end with what GetAbbr gives for their names, and the S1 of unit 02 must still read X.
    ExecBound("update cSupplierCom set S_Abbr='X'");
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    q->N5->trigger();
    EXPECT_EQ(Messages(), (QStringList{"确实要更新供应商简码吗？", "更新完毕！"}));
    EXPECT_EQ(QueryRows("select ComUnit_ID,SupplierCom_ID,S_Abbr from cSupplierCom where Supplier_Level='03' "
                        "order by ComUnit_ID,SupplierCom_ID"),
              (QStringList{"01|S1|" + GetAbbr("甲供应商"), "01|S2|" + GetAbbr("乙供应商"), "02|S1|X"}));
    Screenshot(Main_F, "supplier_query_audit");
}

namespace {
// Suppliers of unit 01 with their certificates' end dates ("" none), seen on 2024-05-10.
class SupplierWarningTest : public SupplierWindowTest {
protected:
    void SetUp() override {
        SupplierWindowTest::SetUp();
        // The warnings count their days from this date; with 20 days the limit is 2024-05-30.
        MVars->LogDate = QDate(2024, 5, 10);
        SysPara.SeriesNo = "1";
        QFile aPara(DBVarObj->AParaPath());
        // Opening for writing leaves an empty parameter file, so a value read from it later was
        // put there during the test. A fatal failure in SetUp makes googletest skip the test body.
        ASSERT_TRUE(aPara.open(QIODevice::WriteOnly));
        // The permits of S1 and S2 end one day apart, as do their letters of authorisation, which
        // makes an error of one day visible. qch001 and T1 have dates that are past or today, so
        // what keeps them out is their level or unit.
        const struct {
            const char* unit; const char* id; const char* level; const char* licence; const char* permit;
            const char* impower; const char* gsp;
        } suppliers[] = {
            {"01", "S1", "03", "2023-06-30", "2024-05-30", "2024-05-09", "2024-05-10"},
            {"01", "S2", "03", "2024-05-10", "2024-05-31", "2024-05-10", "2025-01-01"},
            {"01", "S3", "03", "", "", "", ""},
            {"01", "qch001", "00", "2020-01-01", "2020-01-01", "2024-05-10", "2020-01-01"},
            {"02", "T1", "03", "2020-01-01", "2020-01-01", "2024-05-10", "2020-01-01"},
        };
        // 1900-01-01 stands for no date. By plain comparison it would count as long expired, so
        // the queries have to leave it out: S3, with four such dates, appears in no expected list.
        const auto day = [](const char* d) { return *d ? QDate::fromString(d, Qt::ISODate) : QDate(1900, 1, 1); };
        for (const auto& s : suppliers)
            ASSERT_TRUE(ExecBound("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,"
                                         "Code_Status,LicenseEnd_Date,PermitEnd_Date,ImPower_Date,GSPEnd_Date) "
                                         "values(?,?,?,?,'使用',?,?,?,?)",
                                         {s.unit, s.id, QString(s.id) + "供应商", s.level, day(s.licence), day(s.permit),
                                          day(s.impower), day(s.gsp)}));
    }
    static TQrycSupplierCom_F* open(const char* regName) {
        QMdiSubWindow* sub = Main_F->FindOpenForm(regName);
        return sub ? qobject_cast<TQrycSupplierCom_F*>(sub->widget()) : nullptr;
    }
    static QStringList listed(const TQrycSupplierCom_F* w) {
        QStringList codes = column(w, "SupplierCom_ID");
        codes.sort();
        return codes;
    }
};
}  // namespace

TEST_F(SupplierWarningTest, EachWarningListsTheUnitsSuppliersWhoseCertificateEndsWithinTheDays) {
    // Counted from 2024-05-10, 19 days reach to 05-29 and miss the permit of S1, which ends on
    // 05-30; 20 days include it, while S2 on 05-31 stays out. 15 days reach to 05-25, so the GSP
    // date of S1, the login date itself, counts and that of S2 in 2025 does not.
    const struct {
        const char* opener;
        const char* regName;
        const char* caption;
        int days;
        QStringList listed;
    } cases[] = {
        // Expired licences stay listed; a licence without a date never is.
        {"OpenQrySupplyCertWarn", "QrySupplyCertWarn_F", "供应商营业执照到期预警", 0, {"S1", "S2"}},
        {"OpenQrySupplyPermitWarn", "QrySupplyPermitWarn_F", "供应商经营许可证到期预警", 19, {}},
        {"OpenQrySupplyPermitWarn", "QrySupplyPermitWarn_F", "供应商经营许可证到期预警", 20, {"S1"}},
        // A letter of authorisation that ended yesterday is no longer warned of.
        {"OpenQrySupplyImpowerWarn", "QrySupplyImpowerWarn_F", "供应商授权委托书到期预警", 0, {"S2"}},
        {"OpenQrySupplyGSPWarn", "QrySupplyGSPWarn_F", "供应商GSP/GMP证到期预警", 15, {"S1"}},
    };
    for (const auto& c : cases) {
        // All four counts get the case's value, so a case need not say which one its window reads.
        // They are set before the window opens, because it starts with the count it finds.
        SysPara.SupplyCertEndDays = SysPara.SupplyPermitEndDays = SysPara.SupplyImpowerEndDays = SysPara.SupplyGSPEndDays =
            QString::number(c.days);
        OpenFunctionWindow(c.opener, Main_F);
        TQrycSupplierCom_F* w = open(c.regName);
        ASSERT_NE(w, nullptr) << c.regName;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_FALSE(w->bAppend->isVisible()) << "the condition panel gives way to the warning panel";
        EXPECT_EQ(w->eMaxDays->value(), c.days);
        EXPECT_EQ(listed(w), c.listed) << c.regName << " " << c.days;
        // Two cases in a row use the same registered name. Closing the window and letting its
        // pending events run makes the second case start from a new window with its own count.
        w->CloseWindow();
        QApplication::processEvents();
    }
}

TEST_F(SupplierWarningTest, ANewDayCountIsKeptForTheNextLoginAndTheSwitchedOnWarningsOpenAfterLogin) {
    SysPara.SupplyPermitWarn = "Y";
    SysPara.SupplyGSPWarn = "Y";
    SysPara.SupplyPermitEndDays = "19";
    RunLoginReminders(Main_F);
    EXPECT_EQ(open("QrySupplyCertWarn_F"), nullptr);
    EXPECT_EQ(open("QrySupplyImpowerWarn_F"), nullptr);
    ASSERT_NE(open("QrySupplyGSPWarn_F"), nullptr);
    TQrycSupplierCom_F* w = open("QrySupplyPermitWarn_F");
    ASSERT_NE(w, nullptr);
    // The window opens after login even though 19 days give it nothing to list.
    EXPECT_EQ(listed(w), QStringList{});

    w->eMaxDays->setValue(20);
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_EQ(listed(w), QStringList{"S1"});
    EXPECT_EQ(SysPara.SupplyPermitEndDays.toInt(), 20);
    EXPECT_EQ(TIniFile(DBVarObj->AParaPath()).ReadString("LocalPara", "SupplyPermitEndDays", ""), "20");
    Screenshot(Main_F, "supplier_permit_warning");
}
