/*
 * Test bed for the report launcher: it fills the main database and the global settings, shows the
 * main window, and drives the launcher by simulated menu triggers and mouse clicks. A test first
 * adds rows with sale and batch, then gets the launcher from open or openAt, starts the chosen
 * report with run, and reads a printed result through previewed. The rows, settings and main
 * window are reached through globals, so setup has to finish before a launcher is opened.
 */
#pragma once
#include "reports/report_launcher.h"

#include "common/button_edit.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "printing/preview.h"
#include "tests/common/picker_tables.h"
#include "tests/core/business_rows.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/failure_shots.h"
#include "tests/support/utf8_text.h"
#include "shell/shell_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

// Unit 01 本店 with warehouse 1 主仓库, the administrator, goods word 药品, business date
// 2024-05-31; goods G1 and G2 of class 01 西药, the service FW1.
class ReportLauncher : public ShellTest {
public:
    void SetUp() override {
        SysPara.GoodsTitle = u("药品");
        SysPara.SellerTitle = u("业务员");
        SysPara.DigitNumOfNum = "0";
        DBVarObj->LoadOperator("ADMIN");
        DBVarObj->CurComUnitID = "01";
        DBVarObj->CurComUnitName = u("本店");
        MVars->LogDate = QDate(2024, 5, 31);
        MVars->LogDateText = u("2024-05-31");
        AddUnit("01", u("本店"));
        const struct { const char *id, *name, *big; } goods[] = {{"G1", "阿莫西林", "01"}, {"G2", "板蓝根", "01"}, {"FW1", "代煎", "FW"}};
        // Only big type 01 gets a name row below; FW1 carries FW, and the cross table test expects
        // its sale to be left out.
        for (const auto& g : goods)
            InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", g.id}, {"Material_Name", u(g.name)}, {"Use_Flag", "Y"},
                                                    {"Material_BigType", g.big}, {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
        InsertRow(MainDatabase(), "aStorePos", {{"ComUnit_ID", "01"}, {"StorePos_ID", 1}, {"StorePos_Name", u("主仓库")}});
        InsertRow(MainDatabase(), "cMaterialBigType", {{"MaterialBigType_ID", "01"}, {"MaterialBigType_Name", u("西药")}});
        // The pointer is not kept; the following lines reach the window through Main_F.
        new TMain_F;
        Main_F->resize(1280, 900);
        Main_F->show();
        SetupMainMenu();
    }
    void TearDown() override {
        SysPara = TSysPara();
        MVars->LogDate = QDate();
        MVars->LogDateText.clear();
    }
    // Gives null when no subwindow is active after the trigger or when it holds another kind of
    // form, so callers check the result.
    TBeginRpt_F* open() {
        Main_F->Item("NDB")->trigger();
        QMdiSubWindow* sub = Main_F->MdiArea->activeSubWindow();
        return sub ? qobject_cast<TBeginRpt_F*>(sub->widget()) : nullptr;
    }
    // The launcher with `report` chosen over a period.
    TBeginRpt_F* openAt(const char* report, const QDate& from, const QDate& to) {
        TBeginRpt_F* f = open();
        if (!f) return nullptr;
        // A failed assertion inside click returns from click alone: the dates are still set and
        // the form is still returned, with the test already marked as failed.
        click(f, u(report));
        f->eStartDate->setDate(from);
        f->eEndDate->setDate(to);
        return f;
    }
    // Returns void because ASSERT_ macros need it. Of several items with the same text the first
    // is clicked.
    static void click(TBeginRpt_F* f, const QString& text) {
        const auto found = f->TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        // The click position is in viewport coordinates, so the item must be scrolled into view
        // before its rectangle is taken.
        f->TreeView1->scrollToItem(found[0]);
        QTest::mouseClick(f->TreeView1->viewport(), Qt::LeftButton, {}, f->TreeView1->visualItemRect(found[0]).center());
    }
    static QStringList groups(TBeginRpt_F* f) {
        QStringList out;
        for (int g = 0; g < f->TreeView1->topLevelItemCount(); ++g) out << f->TreeView1->topLevelItem(g)->text(0);
        return out;
    }
    // One sales row of unit `unit`: goods, quantity, price, day, entering operator, bill type;
    // `more` adds or replaces columns.
    void sale(const char* unit, const char* goods, double qty, double price, const char* day, const char* man, int billType = 1,
              const char* client = "C1", const QVariantMap& more = {}) {
        // sale and batch share this counter, so a sale followed by a batch gives O1 and then I2,
        // and no default number repeats within a test.
        ++order_;
        // No amount column is filled by default; a test that needs OShould_Amt passes it in
        // `more`. Client_Name is the same for every client unless replaced there.
        QVariantMap row{{"ComUnit_ID", unit}, {"OutBase_No", QStringLiteral("O%1").arg(order_)}, {"Order_ID", order_},
                        {"Material_ID", goods}, {"PerOut_Num", qty}, {"Out_UnitPrice", price}, {"PerOut_Date", QString::fromLatin1(day)},
                        {"Input_Man", u(man)}, {"oBillType_ID", billType}, {"OStorePos_ID", 1}, {"Client_ID2", client},
                        {"Client_Name", u("张记药房")}, {"Audit_State", "V"}};
        // Assignment by key replaces a default or adds a column, so `more` wins over the arguments
        // as well.
        for (auto it = more.begin(); it != more.end(); ++it) row[it.key()] = it.value();
        InsertRow(MainDatabase(), "aOutMemo", row);
    }
    // One stock-in batch of unit 01 in warehouse 1.
    void batch(const char* goods, double in, double out, double price, const char* day, const QVariantMap& more = {}) {
        ++order_;
        // aOrder_ID stays 1, so List_No is what tells batches apart.
        QVariantMap row{{"ComUnit_ID", "01"}, {"List_No", order_}, {"aOrder_ID", 1}, {"InWare_No", QStringLiteral("I%1").arg(order_)},
                        {"Material_ID", goods}, {"StorePos_ID", 1}, {"In_Num", in}, {"Out_Num", out}, {"Unit_Price", price},
                        {"Audit_State", "V"}, {"In_Date", QString::fromLatin1(day)}, {"iBillType_ID", 1}};
        for (auto it = more.begin(); it != more.end(); ++it) row[it.key()] = it.value();
        InsertRow(MainDatabase(), "aAuditor", row);
    }
    // The texts of the first page of the one preview open, which is then closed.
    QStringList previewed(const char* shot = nullptr) {
        // Any count but one fails the test and returns an empty list, leaving the open previews as
        // they are.
        const QList<TPreview_F*> shown = previews();
        if (shown.size() != 1) {
            ADD_FAILURE() << shown.size() << " previews; messages: " << Messages().join('|').toStdString();
            return {};
        }
        if (shot) FailureShot(shown[0], QStringLiteral("units_") + QLatin1String(shot));
        // The texts are taken before closing, since the close may destroy the preview.
        const QStringList texts = shown[0]->pages.pageTexts(0);
        closePreviews();
        return texts;
    }
    static QList<TPreview_F*> previews() {
        QList<TPreview_F*> out;
        for (QMdiSubWindow* sub : Main_F->MdiArea->subWindowList())
            if (auto* p = qobject_cast<TPreview_F*>(sub->widget())) out << p;
        return out;
    }
    static void closePreviews() {
        // The parent is the MDI subwindow, which must go along with the form inside it.
        for (TPreview_F* p : previews()) p->parentWidget()->close();
        // Carries out pending deletions now, so that a later previews() does not count windows
        // already closed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // If the report opens a modal window, this call does not return until it closes; a test must
    // queue its handler beforehand, as withCrossTable does with a zero timer.
    static void run(TBeginRpt_F* f) { QTest::mouseClick(f->btnOK, Qt::LeftButton); }
    int order_ = 0;
};
