#include "tests/shell/shell_fixture.h"

#include "common/query_window.h"
#include "common/window_registry.h"
#include "core/sys_para.h"
#include "shell/function_openers.h"
#include "config/config_services.h"
#include "shell/shell_services.h"

#include <QMdiSubWindow>

namespace {
// A stand-in for a window of another subsystem: it remembers the role it was asked for.
struct StandIn : QWidget {
    explicit StandIn(const WindowRole& r) : role(r) {}
    WindowRole role;
};

const char* const kStandIns[] = {"TQryClient_F", "TQryBillIn_F", "TQryBillOut_F", "TCarFixQry_F", "TQryOutMemo_F"};

// subWindowList defaults to creation order, so the expected lists below follow the order in which
// the windows were opened.
QStringList Titles() {
    QStringList t;
    for (QMdiSubWindow* s : Main_F->MdiArea->subWindowList()) t << s->widget()->windowTitle();
    return t;
}
}  // namespace

class FunctionOpeners : public ShellTest {
protected:
    void SetUp() override {
        for (const char* w : kStandIns) RegisterWindow(w, [](const WindowRole& r) { return new StandIn(r); });
        // The pointer is not kept: the constructor has to set Main_F, which the next line already
        // uses.
        new TMain_F;
        Main_F->resize(1200, 800);
        Main_F->show();
        DBVarObj->CurComUnitID = "01";
        SysPara.GoodsTitle = "药品";
        DBVarObj->LoadOperator("ADMIN");
    }
    void TearDown() override {
        for (const char* w : kStandIns) RegisterWindow(w, nullptr);
    }
    // Gives the tests a caller with a frame of its own in the main window, reached through
    // parentWidget, so that its movement can be measured.
    QWidget* Caller() {
        return Main_F->OpenFunction({"", "Caller_F", nullptr, [](QWidget*) { return new QWidget; }, {}});
    }
};

TEST_F(FunctionOpeners, ASingleInstanceWindowIsRestoredAndRaisedAndTheCallerMakesRoom) {
    QWidget* caller = Caller();
    QWidget* callerFrame = caller->parentWidget();
    // The frame starts in the normal state and away from the corner; otherwise finding it at (0,
    // 0) after the opening would prove nothing.
    callerFrame->showNormal();
    callerFrame->move(40, 30);
    QWidget* q = OpenQryClient(caller);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), "客户查询");
    EXPECT_EQ(static_cast<StandIn*>(q)->role.regName, "QryClientQry_F");
    EXPECT_EQ(callerFrame->pos(), QPoint(0, 0));

    q->parentWidget()->showMinimized();
    EXPECT_EQ(OpenQryClient(Main_F), q);
    EXPECT_FALSE(q->parentWidget()->isMinimized());
    EXPECT_EQ(Main_F->MdiArea->activeSubWindow()->widget(), q);
    EXPECT_EQ(MVars->OpenForms.count("QryClientQry_F"), 1);

    // A maximised caller stays; without the right nothing opens and the caller stays put.
    q->parentWidget()->close();
    // The position is set before maximising, so that showNormal later brings back (40, 30) unless
    // the opener moved the caller. The query was closed first, so this opening builds a new
    // window.
    callerFrame->move(40, 30);
    callerFrame->showMaximized();
    ASSERT_NE(OpenQryClient(caller), nullptr);
    callerFrame->showNormal();
    EXPECT_EQ(callerFrame->pos(), QPoint(40, 30));

    // U1 has only the right AB through its group. The opener must refuse before it builds a window
    // or moves the caller, hence the count and position checks below.
    AddGroup("G1", {"AB"});
    AddOperator("U1", "营业员", "G1", "");
    DBVarObj->LoadOperator("U1");
    callerFrame->showNormal();
    callerFrame->move(40, 30);
    const int before = Main_F->MdiArea->subWindowList().size();
    EXPECT_EQ(OpenFunctionWindow("OpenQrycSupplierCom", caller), nullptr);
    EXPECT_EQ(Messages().last(), "权限不够，请与超级管理员联系！");
    EXPECT_EQ(Main_F->MdiArea->subWindowList().size(), before);
    EXPECT_EQ(callerFrame->pos(), QPoint(40, 30));
}

TEST_F(FunctionOpeners, PerKindQueriesOpenANewWindowTitledByTheKind) {
    DBVarObj->InBillKind = 'A';
    OpenQryBillIn(Main_F);
    DBVarObj->InBillKind = 'I';
    OpenQryBillIn(Main_F);
    DBVarObj->InBillKind = 'A';
    OpenQryBillIn(Main_F);
    DBVarObj->OutBillKind = 'B';
    QWidget* loss = OpenQryBillOut(Main_F);
    EXPECT_EQ(Titles(), (QStringList{"进货单据查询", "期初库存查询", "进货单据查询", "药品报损单查询"}));
    EXPECT_EQ(static_cast<StandIn*>(loss)->role.kind, 'B');
    EXPECT_TRUE(MVars->OpenForms.isEmpty());
}

TEST_F(FunctionOpeners, WarningsTakeTheirDaysAndSeries) {
    // Cleared so that the 15 days expected below must come from loading the parameters and not
    // from a value left by earlier code.
    SysPara.ClientBirthDays.text.clear();
    LoadSysParams();   // the workstation's APara.ini has no ClientBirthDays
    auto* birth = static_cast<StandIn*>(OpenQryClientBirth(Main_F));
    ASSERT_NE(birth, nullptr);
    EXPECT_EQ(birth->role.warnDays, 15);
    EXPECT_EQ(birth->windowTitle(), "客户生日提醒");

    // In series 1 the opener returns null and adds no window. In series 4 it opens, and the text
    // "30" arrives in the role as the number 30.
    SysPara.SeriesNo = "1";
    EXPECT_EQ(OpenCarFixQryWarn(Main_F), nullptr);
    EXPECT_EQ(Titles(), QStringList{"客户生日提醒"});
    SysPara.SeriesNo = "4";
    SysPara.CarCareDays = "30";
    auto* care = static_cast<StandIn*>(OpenCarFixQryWarn(Main_F));
    ASSERT_NE(care, nullptr);
    EXPECT_EQ(care->role.warnDays, 30);
}

TEST_F(FunctionOpeners, UnregisteredWindowsAndBlankLinksOpenNothing) {
    const int before = Main_F->MdiArea->subWindowList().size();
    // A link of spaces counts as blank: the opener returns without a window and without a message.
    OpenLinkedQryOutMemo("阿莫西林", "  ", "R001");
    EXPECT_TRUE(Messages().isEmpty());
    RegisterWindow("TSupplyStat_F", {});   // taken back: a window nobody registered
    EXPECT_EQ(OpenFunctionWindow("OpenSupplyStat", Main_F), nullptr);
    EXPECT_EQ(Messages(), (QStringList{"客户欠款表功能尚未提供，未作任何修改！"}));
    EXPECT_EQ(Main_F->MdiArea->subWindowList().size(), before);
    // A registered single window opens once, however often it is asked for.
    QWidget* calculator = OpenCaculator();
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(OpenCaculator(), calculator);
    EXPECT_EQ(Main_F->MdiArea->subWindowList().size(), before + 1);
    // Every opener of the tables answers: a window or a message, never silence.
    for (const QString& opener : OpenerNames()) {
        // Cleared for each opener, so that a message from the one before cannot pass for its
        // answer. The window count is also taken afresh, because opened windows stay.
        // OpenCarFixQryWarn is excused since it may return null silently, as it does in series 1.
        t.dialogs.shown.clear();
        const int windows = Main_F->MdiArea->subWindowList().size();
        QWidget* w = OpenFunctionWindow(opener, Main_F, "报表");
        EXPECT_TRUE(w || !Messages().isEmpty() || opener == "OpenCarFixQryWarn") << opener.toStdString();
        if (!w) {
            EXPECT_EQ(Main_F->MdiArea->subWindowList().size(), windows) << opener.toStdString();
        }
    }
}

namespace {
// A query window over the operation log standing in for the views a linked opener narrows.
struct QueryStandIn : TQueryWindow {
    // The design query ends in "where 1=1", so conditions that begin with "and" can simply be
    // appended to it.
    explicit QueryStandIn(const WindowRole& r)
        : TQueryWindow(QueryWindowSpec{.designSql = QStringLiteral(" select * from sLog where 1=1 "),
                                       .fields = {{QStringLiteral("LogID"), QStringLiteral("序号"),
                                                   QueryFieldKind::Number}}}),
          role(r) {}
    WindowRole role;
    // Static because a modal view is finished when its opener returns and cannot be asked any
    // more. It is shared by all instances, so each case clears it first.
    static inline QStringList shown;   // title | design query of each window when it showed
protected:
    void showEvent(QShowEvent* e) override {
        TQueryWindow::showEvent(e);
        shown << windowTitle() + '|' + DesignSql;
        // A modal window would hold up its opener for ever. The zero timer closes it from the
        // event loop, after this handler has returned.
        if (isModal()) QTimer::singleShot(0, this, &QWidget::close);
    }
};
}  // namespace

TEST_F(FunctionOpeners, LinkedViewsAndToolsShowTheirRowsModallyAndRolesFollowTheirFilter) {
    const char* const windows[] = {"TQryAuditor_F", "TQryFixPrize_F", "TQrybSettle_F", "TQryScore_F",
                                   "TQrySupplierGet_F", "TQrySupplierPay_F"};
    for (const char* w : windows) RegisterWindow(w, [](const WindowRole& r) { return new QueryStandIn(r); });
    RegisterWindow("TQryOutMemo_F", [](const WindowRole& r) { return new QueryStandIn(r); });
    RegisterWindow("TCarFixQry_F", [](const WindowRole& r) { return new QueryStandIn(r); });
    const QString design = " select * from sLog where 1=1 ";
    const QString unit = " and ComUnit_ID='01' ";
    // The filters are compared as exact text. A quote is doubled in the SQL only: F'01 stays so in
    // the title but becomes 'F''01' in the condition. ShowQryScore trims " C1 " to C1 and puts the
    // client before the unit; with an empty client it adds no condition at all, not even the unit.
    const struct {
        std::function<void()> open;
        QString shown;
    } cases[] = {
        {[] { OpenLinkedQryOutMemoWhere("阿莫西林", " and OutBase_No='X1' "); },
         "阿莫西林 关联出库信息|" + design + unit + " and OutBase_No='X1' "},
        {[] { OpenLinkedCarFixQry("F'01"); }, " 关联 F'01 报修信息|" + design + unit + " and Fix_No='F''01' "},
        {[] { OpenFixPrizeOfMan("", " and Fix_No='F1' "); },
         "提成明细查询 - |" + design + unit + " and Fix_No='F1' "},
        {[] { OpenFixPrizeOfMan("王工", ""); }, "提成明细查询 - 王工|" + design + unit + " and Fix_Man='王工' "},
        {[] { OpenLinkedQrybSettle("X9"); }, " 关联 X9 结算信息|" + design + unit + " and OutBase_No='X9' "},
        {[] { ShowQryScore(" C1 "); },
         "客户积分查询|" + design + " and Client_ID2 = 'C1'" + unit + " and Individual_Integral<>0 "},
        {[] { ShowQryScore(""); }, "客户积分查询|" + design},
    };
    for (const auto& c : cases) {
        QueryStandIn::shown.clear();
        c.open();
        EXPECT_EQ(QueryStandIn::shown, QStringList{c.shown});
    }
    EXPECT_TRUE(Titles().isEmpty()) << "modal views are no child windows";

    // A linked role filters its open window again; a memo role only raises it.
    for (const char* opener : {"OpenQrySupplierGetLink", "OpenQrySupplierGetMemo"}) {
        auto* first = static_cast<QueryStandIn*>(OpenRoleQuery(opener, " and LogID=1 ", Main_F));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->role.kind, 'A');
        EXPECT_EQ(OpenRoleQuery(opener, " and LogID=2 ", Main_F), first);
        const QString last = QLatin1String(opener) == "OpenQrySupplierGetLink" ? " and LogID=2 " : " and LogID=1 ";
        EXPECT_EQ(first->DesignSql, design + unit + last) << opener;
    }
    // Four calls leave two windows: the two openers share kind A but each keeps a window of its
    // own.
    EXPECT_EQ(Titles(), (QStringList{"关联业务明细", "实收明细查询"}));

    for (const char* w : windows) RegisterWindow(w, nullptr);
}
