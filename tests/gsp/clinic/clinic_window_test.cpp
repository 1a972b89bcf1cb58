// The clinic record window driven by keys and clicks on a small drugstore: a visit typed and
// saved with its prescriptions and fees, its direct stock-out as a sale, the window's refusals,
// and a saved record modified and browsed.
#include "core/sql_exec.h"
#include "gsp/clinic/clinic_entry_grid.h"
#include "common/category_picker.h"
#include "common/code_picker.h"
#include "common/list_dialogs.h"
#include "core/app_setup.h"
#include "gsp/clinic/history_memos.h"
#include "gsp/clinic/clinic_window.h"
#include "gsp/clinic/recipe_check.h"
#include "gsp/clinic/record_query.h"

#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "common/screen_fit.h"
#include "common/entry_grid.h"
#include "common/string_grid.h"
#include "common/window_registry.h"
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "printing/begin_print.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/modal_driver.h"
#include "tests/gsp/clinic/clinic_views.h"
#include "tests/sales/sale_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/failure_shots.h"
#include "tests/support/utf8_text.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QToolButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace sale_fixture;

namespace {
const char* const kGBar = "6923456789012";
const char* const kVBar = "6923456789029";

// Typed keys; a Chinese character comes from the input method as a key event with text only.
void keys(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)), release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}
// The rows the goods picker that `open` shows lists (-1 when none shows); it is closed unchosen.
int rowsOfNextPicker(const std::function<void()>& open) {
    int rows = -1;
    OnNextModal([&](QWidget* top) {
        auto* picker = qobject_cast<TPopCode_F*>(top);
        ASSERT_NE(picker, nullptr);
        rows = picker->DBGrid_Code->RecordCount();
        picker->close();
    });
    open();
    return rows;
}
}  // namespace

class ClinicWindowTest : public ShellTest {
protected:
    void SetUp() override {
        shop_ = OpenSalesUnit(QDate(2024, 5, 20));
        EnsureClinicViews();
        SysPara.ScanBar = QStringLiteral("Y");
        SysPara.GoodsTitle = QStringLiteral("药品");
        ExecBound("update aMaterial set Retail_Price=9.5, Bar_No=?, Def_Num=5 where Material_ID=?", {kGBar, kG});
        ExecBound("update aMaterial set Retail_Price=8.8, Bar_No=?, Material_Pattern='0.25g*24片' where Material_ID=?", {kVBar, kV});
        ExecBound("update aMaterial set Retail_Price=3 where Material_ID='FW000000'");
    }
    TRecRecipe_F* open() {
        w_.reset(static_cast<TRecRecipe_F*>(MakeWindow(QStringLiteral("TRecRecipe_F"), {})));
        w_->resize(1280, 760);
        w_->show();
        w_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w_.get()));
        w_->btnAdd->click();   // as the menu opens it
        return w_.get();
    }
    // Clicks a cell of a grid on its tab and types into it, with Enter unless told otherwise.
    void typeAt(TStringGrid* g, int tab, int col, int row, const QString& text, bool enter = true) {
        w_->PageControl1->setCurrentIndex(tab);
        const QModelIndex i = g->model()->index(row - 1, col - 1);
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        keys(g, text);
        if (enter) QTest::keyClick(g, Qt::Key_Return);
    }
    // A visit of 张三: 板蓝根颗粒 at a dose of 5 for the 2 doses, 2 of 维生素C片.
    void typeVisit() {
        w_->PageControl1->setCurrentIndex(0);
        keys(w_->eClient_Name, u("张三"));
        w_->eSex->setCurrentIndex(1);
        typeAt(w_->StringGrid1, 1, TRecRecipe_F::cnBar, 1, QString::fromLatin1(kGBar));
        typeAt(w_->StringGrid2, 2, TRecRecipe_F::wBar, 1, QString::fromLatin1(kVBar));
        typeAt(w_->StringGrid2, 2, TRecRecipe_F::wSumNum, 1, QStringLiteral("2"));
    }
    static QString value(const QString& sql, const QVariantList& values = {}) { return SqlValue(sql, values); }

    std::unique_ptr<Shop> shop_;
    std::unique_ptr<TRecRecipe_F> w_;
};

TEST_F(ClinicWindowTest, AVisitSavesUnderTheDaysNextNumberWithItsPrescriptionsFeesAndTotals) {
    TRecRecipe_F* w = open();
    typeVisit();
    // 剂数 2 × 单剂量 5 (the goods' default dose) at 9.50; 2 × 8.80; the fixed fee rows follow.
    EXPECT_EQ(w->StringGrid1->Cells(TRecRecipe_F::cnDoNum, 1), "10");
    EXPECT_EQ(w->eSumDo_Amt1->text(), "95.00");
    EXPECT_EQ(w->StringGrid2->Cells(TRecRecipe_F::wDoNumUnit, 1), "g");
    EXPECT_EQ(w->eSumDo_Amt2->text(), "17.60");
    QStringList fees;
    for (int r = 1; r <= 3; ++r)
        fees << w->StringGrid3->Cells(TRecRecipe_F::fID, r) + ':' + w->StringGrid3->Cells(TRecRecipe_F::fAmt, r);
    EXPECT_EQ(fees, QStringList({"FW000001:95.00", "FW000002:17.60", "FW000000:3.00"}));
    EXPECT_EQ(w->eSumFee_Amt3->text(), "115.60");
    Screenshot(w, "clinic_record_fees");
    w->PageControl1->setCurrentIndex(0);
    Screenshot(w, "clinic_record");

    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(w->LastSavedNo, "20240520001");
    EXPECT_EQ(value("select Recipe_No || '|' || wRecipe_No || '|' || Fee_No || '|' || Client_Name from gRecHis where RecMedi_No='20240520001'"),
              u("ZC20240520001|XC20240520001|FY20240520001|张三"));
    EXPECT_EQ(value("select RowNo || ':' || Material_ID || ':' || cast(Do_Num as integer) || ':' || Ji_Num from gReciCn"), "1:01010001:10:2");
    EXPECT_EQ(value("select list(Material_ID || ':' || cast(Fee_Amt * 100 as integer), ',') from (select * from gReciFee order by RowNo)"),
              "FW000001:9500,FW000002:1760,FW000000:300");
    // The window starts the next record, which takes the saved patient's defaults but no name.
    EXPECT_EQ(w->ActionCode, 'A');
    EXPECT_TRUE(w->eClient_Name->text().isEmpty());
    EXPECT_EQ(w->eSex->currentText(), u("女"));
    EXPECT_TRUE(w->btnDireOut->isEnabled());
}

TEST_F(ClinicWindowTest, DirectStockOutSellsThePrescribedGoodsAndTheRegistrationFeeOnceAskedAgain) {
    TRecRecipe_F* w = open();
    typeVisit();
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    ASSERT_EQ(w->LastSavedNo, "20240520001");

    QStringList rows;
    QString saleNo;
    OnNextModal([&](QWidget* top) {
        auto* sale = qobject_cast<TOutMemo_F*>(top);
        ASSERT_NE(sale, nullptr);
        EXPECT_EQ(sale->windowTitle(), u("处方直接销售出库"));
        EXPECT_EQ(sale->eCo_Seller->text(), w->eDoctor_Name->text());
        for (int r = 1; r <= sale->LastDataRow(); ++r)
            if (!sale->StringGrid1->Cells(sale->col(iID), r).isEmpty())
                rows << sale->StringGrid1->Cells(sale->col(iID), r) + 'x' + sale->StringGrid1->Cells(sale->col(iNum), r);
        Screenshot(sale, "clinic_direct_out");
        QTest::keyClick(sale->StringGrid1, Qt::Key_F5);
        saleNo = sale->SavedNo;
        sale->close();
    });
    w->btnDireOut->click();
    // The prescription rows themselves are sold; of the fees only the registration fee.
    EXPECT_EQ(rows, QStringList({"01010001x10", "01010002x2", "FW000000x1"}));
    ASSERT_FALSE(saleNo.isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select count(distinct Material_ID) from aOutMemo where OutBase_No=? and RecMedi_No='20240520001'", {saleNo}), "3");
    EXPECT_FALSE(w->btnDireOut->isEnabled());

    // Once sold, a second stock-out asks first; 否 opens nothing.
    w->btnDireOut->setEnabled(true);
    t.dialogs.answers = {IDNO};
    w->btnDireOut->click();
    EXPECT_EQ(Messages().last(), u("病历号 20240520001 已出过库，继续吗？"));
    EXPECT_EQ(value("select count(distinct OutBase_No) from aOutMemo where RecMedi_No='20240520001'"), "1");
}

TEST_F(ClinicWindowTest, TheWindowRefusesWhatARecordCannotHold) {
    TRecRecipe_F* w = open();
    // No name.
    typeAt(w->StringGrid1, 1, TRecRecipe_F::cnBar, 1, QString::fromLatin1(kGBar));
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages().value(0), u("姓名不能为空！"));
    EXPECT_EQ(w->PageControl1->currentIndex(), 0);
    // The fixed fee rows can be neither filled nor deleted.
    typeAt(w->StringGrid3, 3, TRecRecipe_F::fRemark, 2, QString(), false);
    QTest::keyClick(w->StringGrid3, Qt::Key_B, Qt::ControlModifier);
    w->Fee->btnDelete->click();
    QTest::keyClick(w->StringGrid3, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Messages().mid(1), QStringList({u("前三行不能编辑！"), u("前三行不能删除！"), u("前三行不能删除！")}));
    // An empty dose count is said on leaving it; a price that is no number is saved as 0.
    w->PageControl1->setCurrentIndex(1);
    w->eJi_Num->setFocus();
    w->eJi_Num->clear();
    w->StringGrid1->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(Messages().last(), u("剂数不能为空！"));
    w->eJi_Num->setText(QStringLiteral("3"));
    typeAt(w->StringGrid1, 1, TRecRecipe_F::cnPrice, 1, QStringLiteral("abc"), false);
    w->PageControl1->setCurrentIndex(0);
    keys(w->eClient_Name, u("李四"));
    QTest::keyClick(w->eClient_Name, Qt::Key_F5);
    EXPECT_EQ(Messages().last(), u("录入错误： abc 不是有效的数字格式，该值将以0进行保存"));
    EXPECT_EQ(value("select cast(Unit_Price as integer) || ':' || Ji_Num || ':' || cast(Do_Num as integer) from gReciCn"), "0:3:15");
}

TEST_F(ClinicWindowTest, ASavedRecordIsModifiedInPlaceAndBrowsedWithoutChanges) {
    TRecRecipe_F* w = open();
    typeVisit();
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    w_.reset();

    TRecRecipe_F browse;
    ASSERT_TRUE(browse.OpenRecord(QStringLiteral("20240520001"), '0'));
    EXPECT_EQ(browse.windowTitle(), u("浏览病历处方"));
    EXPECT_FALSE(browse.CanSelectCell(TRecRecipe_F::cnUnitNum, 1));
    EXPECT_TRUE(browse.btnOK->isHidden());
    EXPECT_EQ(browse.eJi_Num->text(), "2");
    EXPECT_EQ(browse.eSumFee_Amt3->text(), "115.60");

    w_ = std::make_unique<TRecRecipe_F>();
    w = w_.get();
    ASSERT_TRUE(w->OpenRecord(QStringLiteral("20240520001"), 'E'));
    w->resize(1280, 760);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (QPushButton* b : {w->btnLoc, w->btnInsert, w->btnDelete, w->West->btnLoc, w->West->btnInsert, w->West->btnDelete})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    // The saved row's goods stay; its dose changes; a new row is added after it.
    EXPECT_FALSE(w->CanSelectCell(TRecRecipe_F::cnID, 1));
    typeAt(w->StringGrid1, 1, TRecRecipe_F::cnUnitNum, 1, QStringLiteral("4"));
    typeAt(w->StringGrid1, 1, TRecRecipe_F::cnRemark, 1, QString());
    keys(w->StringGrid1, QString::fromLatin1(kVBar));
    QTest::keyClick(w->StringGrid1, Qt::Key_Return);
    // The saved Western row leaves the database at once.
    t.dialogs.answers = {IDYES};
    typeAt(w->StringGrid2, 2, TRecRecipe_F::wRemark, 1, QString(), false);
    w->West->btnDelete->click();
    EXPECT_EQ(value("select count(*) from gReciWest"), "0");
    EXPECT_EQ(value("select count(*) from sLog where Opr_Text starting with ?", {u("删除西医处方行 药品编号:01010002")}), "1");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(value("select list(RowNo || ':' || Material_ID || ':' || cast(Do_Num as integer), ',') from (select * from gReciCn order by RowNo)"),
              "1:01010001:8,2:01010002:2");
    EXPECT_EQ(value("select count(*) from gRecHis"), "1");
}

TEST(ClinicDoseUnit, ThePatternNamesTheDoseUnit) {
    const std::pair<const char*, const char*> cases[] = {
        {"0.25g*12片", "g"}, {"5ml:0.1g", "g"}, {"5ml:10mg", "mg"}, {"10mg/5ml", "ml"}, {"100片", ""}, {"10mg*20片", "mg"}};
    for (const auto& [pattern, unit] : cases) EXPECT_EQ(TRecRecipe_F::DoseUnitFromPattern(u(pattern)), QLatin1String(unit)) << pattern;
}

// The record query lists the unit's records with the focused one's lists, deletes a record
// whole, and as the history picker brings a record back into a new one.
class ClinicQueryTest : public ClinicWindowTest {
protected:
    // Two saved visits of 张三 and one of another unit's patient of the same name.
    void saveVisits() {
        TRecRecipe_F* w = open();
        typeVisit();
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        w->PageControl1->setCurrentIndex(0);
        keys(w->eClient_Name, u("张三丰"));
        QTest::keyClick(w->eClient_Name, Qt::Key_F5);
        ExecBound("insert into gRecHis(ComUnit_ID,RecMedi_No,See_Date,Client_Name,Fee_No) values('2','20240520001','2024-05-20',?,'FY1')",
                         {u("张三")});
    }
};

TEST_F(ClinicQueryTest, TheQueryListsTheUnitsRecordsWithTheirListsAndDeletesOneWhole) {
    saveVisits();
    TRecRecipeQry_F q;
    q.resize(1280, 760);
    q.show();
    q.bAppend->click();
    ASSERT_EQ(q.dxDBGrid1->RecordCount(), 2);
    q.dxDBGrid1->LocateRow(QStringLiteral("RecMedi_No"), QStringLiteral("20240520001"));
    EXPECT_EQ(q.dxDBGrid2->RecordCount(), 1);
    EXPECT_EQ(q.dxDBGrid3->RecordCount(), 1);
    EXPECT_EQ(q.dxDBGrid4->RecordCount(), 3);
    EXPECT_TRUE(q.btnPrintReci->isEnabled());
    Screenshot(&q, "clinic_record_query");
    t.dialogs.answers = {IDYES};
    q.NDel->trigger();
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 1);
    EXPECT_EQ(value("select count(*) from gReciFee where ComUnit_ID='1'"), "3");   // the second visit's fixed rows
    EXPECT_EQ(value("select count(*) from gReciCn"), "0");
    EXPECT_EQ(value("select count(*) from gRecHis where ComUnit_ID='2'"), "1");
}

TEST_F(ClinicQueryTest, TheHistoryPickerBringsARecordBackAsANewOneWithItsRows) {
    saveVisits();
    TRecRecipe_F* w = w_.get();
    w->PageControl1->setCurrentIndex(0);
    keys(w->eClient_Name, u("张三"));
    QStringList listed;
    OnNextModal([&](QWidget* top) {
        auto* picker = qobject_cast<TRecRecipeQry_F*>(top);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), u("病历处方历史查询"));
        for (int r = 0; r < picker->dxDBGrid1->RecordCount(); ++r)
            listed << picker->dxDBGrid1->Model()->RawText(r, picker->dxDBGrid1->Model()->FieldIndex(QStringLiteral("Client_Name")));
        Screenshot(picker, "clinic_history_picker");
        picker->dxDBGrid1->LocateRow(QStringLiteral("RecMedi_No"), QStringLiteral("20240520001"));
        picker->btnBackInfo->click();
    });
    w->eClient_Name->Button->click();
    // Both of this unit's patients whose name holds the text; the other unit's stays out.
    EXPECT_EQ(listed, QStringList({u("张三"), u("张三丰")}));
    EXPECT_EQ(w->eIsFirst->currentText(), u("复诊"));
    EXPECT_EQ(w->StringGrid1->Cells(TRecRecipe_F::cnID, 1), "01010001");
    EXPECT_TRUE(w->StringGrid1->Cells(TRecRecipe_F::cnList, 1).isEmpty());
    QTest::keyClick(w->eClient_Name, Qt::Key_F5);
    EXPECT_EQ(w->LastSavedNo, "20240520003");
    EXPECT_EQ(value("select count(*) from gReciCn where Recipe_No='ZC20240520003'"), "1");
    EXPECT_EQ(value("select count(*) from gReciWest where wRecipe_No='XC20240520003'"), "1");
    EXPECT_EQ(value("select count(*) from gReciCn"), "2");
}

// Reopened to modify or to browse, a record is as wide as the screen less a pixel, 604 high on
// a screen 1024 wide and 490 on any other (or what its fields need, when that is more).
TEST_F(ClinicQueryTest, AReopenedRecordOpensInTheRecordWindowToBeModified) {
    saveVisits();
    w_.reset();
    const struct {
        QRect screen;
        char mode;
        const char* caption;
        QSize size;
    } cases[] = {{{0, 0, 1024, 768}, 'E', "修改病历处方", {1023, 604}},
                 {{0, 0, 1024, 768}, '0', "浏览病历处方", {1023, 604}},
                 {{0, 0, 1280, 900}, 'E', "修改病历处方", {1279, 490}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption + std::to_string(c.screen.width()));
        SetScreenArea(c.screen);
        bool shown = false;
        OnNextModal([&](QWidget* top) {
            auto* w = qobject_cast<TRecRecipe_F*>(top);
            ASSERT_NE(w, nullptr);
            shown = true;
            EXPECT_EQ(w->windowTitle(), u(c.caption));
            // Never lower than the record's fields need.
            EXPECT_EQ(w->size(), c.size.expandedTo(QSize(0, w->minimumSizeHint().height())));
            FailureShot(w, QStringLiteral("clinic-reopened-record-%1%2").arg(c.screen.width()).arg(c.mode));
            t.dialogs.answers = {IDNO};   // leaves without saving
            w->close();
        });
        EXPECT_FALSE(ReopenDocument(QStringLiteral("ReopenRecRecipe"), c.mode, QStringLiteral("20240520001"), u("病历处方")));
        EXPECT_TRUE(shown);
    }
}

// The goods code of each prescription's and the fees' rows shows whole, on a small screen too.
TEST_F(ClinicWindowTest, TheGoodsCodesShowWholeInEveryGrid) {
    for (const int screen : {800, 1024}) {
        SCOPED_TRACE(screen);
        SetScreenArea(QRect(0, 0, screen, 768));
        TRecRecipe_F* w = open();
        w->resize(screen - 1, 604);
        typeVisit();
        const struct {
            TStringGrid* grid;
            int code;
        } grids[] = {{w->StringGrid1, TRecRecipe_F::cnID}, {w->StringGrid2, TRecRecipe_F::wID}, {w->StringGrid3, TRecRecipe_F::fID}};
        for (const auto& g : grids) {
            const QString code = g.grid->Cells(g.code, 1).trimmed();
            ASSERT_FALSE(code.isEmpty());
            EXPECT_GE(g.grid->ColWidths(g.code), g.grid->fontMetrics().horizontalAdvance(code) + 8) << code.toStdString();
        }
        w->PageControl1->setCurrentIndex(2);
        FailureShot(w, QStringLiteral("clinic-west-%1").arg(screen));
    }
}

// 登记验方 of a sale: the check is written with the sale, under the sale's number, its content
// one line a goods row; an empty content is refused.
TEST_F(ClinicWindowTest, APrescriptionCheckIsRegisteredWithTheSalesSave) {
    std::unique_ptr<TOutMemo_F> sale(OpenOutMemo('N'));
    sale->resize(1280, 720);
    sale->show();
    sale->eClient_ID2->setText(QStringLiteral("gr001"));
    sale->StringGrid1->setFocus();
    const QModelIndex i = sale->StringGrid1->model()->index(0, sale->col(iBar_No) - 1);
    QTest::mouseClick(sale->StringGrid1->viewport(), Qt::LeftButton, {}, sale->StringGrid1->visualRect(i).center());
    keys(sale->StringGrid1, QString::fromLatin1(kGBar));
    QTest::keyClick(sale->StringGrid1, Qt::Key_Return);
    t.dialogs.answers = {IDYES};
    QString content;
    OnNextModal([&](QWidget* top) {
        auto* check = qobject_cast<TRecipe_F*>(top);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->windowTitle(), u("登记验方"));
        content = check->eRecipe_Content->toPlainText();
        check->eRecipe_Content->setPlainText(QStringLiteral("  "));
        check->btnOK->click();
        EXPECT_EQ(Messages().last(), u("处方内容不能为空！"));
        check->eRecipe_Content->setPlainText(content);
        check->eSick_Name->setText(u("王五"));
        check->btnOK->click();
    });
    QTest::keyClick(sale->StringGrid1, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(content.startsWith(u("板蓝根颗粒/10g*20袋/"))) << content.toStdString();
    ASSERT_FALSE(sale->SavedNo.isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select OutBase_No || '|' || Recipe_No || '|' || Sick_Name from gRecipe where ComUnit_ID='1'"),
              sale->SavedNo + u("|1|王五"));
}

// The grids' history items list the unit's earlier prescriptions of the row's goods: the Western
// grid its Western ones, the Chinese grid its Chinese ones.
TEST_F(ClinicWindowTest, TheGridsHistoryItemsListTheGoodsEarlierPrescriptions) {
    TRecRecipe_F* w = open();
    typeVisit();
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    ASSERT_EQ(w->LastSavedNo, "20240520001");
    typeVisit();

    w->PageControl1->setCurrentIndex(2);
    emit w->StringGrid2->customContextMenuRequested(w->StringGrid2->visualRect(w->StringGrid2->model()->index(0, 2)).center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QMenu* history = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == u("历史")) history = a->menu();
    ASSERT_NE(history, nullptr);
    QStringList shown;
    for (QAction* a : history->actions())
        if (a->isVisible()) shown << a->text();
    EXPECT_EQ(shown, QStringList({u("西医处方历史"), u("出/入库历史"), u("入库历史"), u("出库历史")}));
    menu->close();

    const auto listed = [&](QAction* item) {
        int rows = -1;
        QString title;
        OnNextModal([&](QWidget* top) {
            auto* picker = qobject_cast<TPopCode_F*>(top);
            ASSERT_NE(picker, nullptr);
            rows = picker->DBGrid_Code->RecordCount();
            title = picker->windowTitle();
            picker->close();
        });
        item->trigger();
        return std::pair{rows, title};
    };
    const auto [westRows, westTitle] = listed(history->actions().value(0));
    EXPECT_EQ(westRows, 1);
    EXPECT_TRUE(westTitle.contains(u("西医处方历史"))) << westTitle.toStdString();

    w->PageControl1->setCurrentIndex(1);
    const QModelIndex first = w->StringGrid1->model()->index(0, TRecRecipe_F::cnID - 1);
    QTest::mouseClick(w->StringGrid1->viewport(), Qt::LeftButton, {}, w->StringGrid1->visualRect(first).center());
    QAction* cn = nullptr;
    for (QAction* a : w->PopupMenu1->actions())
        if (a->menu() && a->text() == u("历史")) cn = a->menu()->actions().value(0);
    ASSERT_NE(cn, nullptr);
    EXPECT_EQ(cn->text(), u("中医处方历史"));
    EXPECT_EQ(listed(cn).first, 1);
}

// The Chinese prescription's menu offers its row tools while a record is typed and hides them on
// a browsed record; in the grid Delete empties the cell, Ctrl+Delete the row after the question,
// and a browsed record's cells take no keys.
TEST_F(ClinicWindowTest, TheChinesePrescriptionsMenuAndKeysFollowTheRecordsMode) {
    const auto shown = [](QMenu* menu) {
        emit menu->aboutToShow();
        QStringList items;
        for (QAction* a : menu->actions())
            if (a->isVisible()) items << a->text() + (a->isEnabled() ? "" : "(off)");
        return items;
    };
    TRecRecipe_F* w = open();
    typeVisit();
    typeAt(w->StringGrid1, 1, TRecRecipe_F::cnRemark, 1, u("先煎"), false);
    EXPECT_EQ(w->StringGrid1->Cells(TRecRecipe_F::cnRemark, 1), u("先煎"));
    QTest::keyClick(w->StringGrid1, Qt::Key_Delete);
    EXPECT_TRUE(w->StringGrid1->Cells(TRecRecipe_F::cnRemark, 1).isEmpty());
    EXPECT_EQ(shown(w->PopupMenu1), QStringList({u("按类别选择"), u("选择服务项目"), u("库存数量"), u("历史"), u("定位行&G"), u("插入一行&I"),
                                                 u("删除一行&R"), u("复制到剪贴板"), u("设置列宽")}));
    t.dialogs.answers = {IDNO, IDYES};
    QTest::keyClick(w->StringGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(w->StringGrid1->Cells(TRecRecipe_F::cnID, 1), "01010001") << "kept on 否";
    QTest::keyClick(w->StringGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(w->StringGrid1->Cells(TRecRecipe_F::cnID, 1).isEmpty());
    EXPECT_EQ(Messages(), QStringList({u("确实要删除此行吗"), u("确实要删除此行吗")}));

    typeVisit();
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    ASSERT_EQ(w->LastSavedNo, "20240520001");
    w_.reset();
    TRecRecipe_F browse;
    ASSERT_TRUE(browse.OpenRecord(QStringLiteral("20240520001"), '0'));
    EXPECT_EQ(shown(browse.PopupMenu1), QStringList({u("选择服务项目"), u("库存数量"), u("历史"), u("复制到剪贴板"), u("设置列宽")}));
    browse.StringGrid1->SetRow(1);
    browse.StringGrid1->SetCol(TRecRecipe_F::cnUnitNum);
    for (Qt::Key key : {Qt::Key_7, Qt::Key_Backspace, Qt::Key_Delete}) QTest::keyClick(browse.StringGrid1, key);
    EXPECT_EQ(browse.StringGrid1->Cells(TRecRecipe_F::cnUnitNum, 1), "5");
}

// The button beside 药物过敏史's phrases adds an allergy typed before (tnDrugHisEx.emd) to the memo.
TEST_F(ClinicWindowTest, TheAllergyHistoryButtonAddsAnEarlierEntry) {
    QFile file(AppSetup.AppPath + QStringLiteral("tnDrugHisEx.emd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(u("青霉素过敏\n磺胺过敏\n").toUtf8());
    file.close();
    TRecRecipe_F* w = open();
    auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("eDrug_His"));
    ASSERT_NE(memo, nullptr);
    memo->setPlainText(u("有，"));
    WhenShown<TcListEdit_F>([](TcListEdit_F* list) {
        EXPECT_EQ(list->ListBox1->count(), 2);
        keys(list->eSearch, u("磺胺"));
        QTest::keyClick(list->eSearch, Qt::Key_Return);
    });
    QTest::mouseClick(w->Memos->btnDrugHisEx, Qt::LeftButton);
    EXPECT_EQ(memo->toPlainText(), u("有，磺胺过敏"));
    EXPECT_EQ(memo->textCursor().position(), memo->toPlainText().size());
    Screenshot(w, "clinic_record_allergy");
}

// A click on a usage cell shows the usage list over it: a choice goes into the cell (a Western
// one by its short form) and Enter goes on to the price.
TEST_F(ClinicWindowTest, TheUsageListOverAUsageCellFillsIt) {
    TRecRecipe_F* w = open();
    typeVisit();
    const struct {
        TStringGrid* grid;
        int tab, usage, price;
        const char* list;
        int item;
        const char* cell;
    } cases[] = {{w->StringGrid1, 1, TRecRecipe_F::cnUsage, TRecRecipe_F::cnPrice, "eUsage1", 1, "水煎服"},
                 {w->StringGrid2, 2, TRecRecipe_F::wUsage, TRecRecipe_F::wPrice, "eUsage2", 2, "T.i.d."}};
    for (const auto& c : cases) {
        w->PageControl1->setCurrentIndex(c.tab);
        auto* list = c.grid->viewport()->findChild<QComboBox*>(QLatin1String(c.list));
        ASSERT_NE(list, nullptr);
        const QModelIndex cell = c.grid->model()->index(0, c.usage - 1);
        QTest::mouseClick(c.grid->viewport(), Qt::LeftButton, {}, c.grid->visualRect(cell).center());
        ASSERT_TRUE(list->isVisible()) << c.list;
        EXPECT_EQ(list->currentIndex(), 0);   // the empty cell: the empty first item
        list->setCurrentIndex(c.item);
        Screenshot(w, QStringLiteral("clinic_usage_list_%1").arg(c.tab));
        EXPECT_EQ(c.grid->Cells(c.usage, 1), u(c.cell));
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(c.grid->Col(), c.price);
    }
}

// The picker's typed name finds exactly the unit's records whose patient name holds it, in
// record order, whether the name's pieces lead to the records or the records are walked; the
// pieces follow a changed and a deleted record.
TEST_F(ClinicQueryTest, TheHistoryPickersNameFindsTheRecordsHoldingItInRecordOrder) {
    const QString unit = DBVarObj->CurComUnitID;
    const struct { const char* no; const char* name; } records[] = {
        {"20240520004", "张三丰"}, {"20240520001", "张三"}, {"20240520003", "李三"}, {"20240520002", "王五"},
        {"20240520005", "Tom张3"}, {"20240520006", "李三三"}, {"20240520007", nullptr},
    };
    for (const auto& r : records)
        ExecBound("insert into gRecHis(ComUnit_ID,RecMedi_No,See_Date,Client_Name) values(?,?,'2024-05-20',?)",
                         {unit, QString::fromLatin1(r.no), r.name ? u(r.name) : QVariant()});
    ExecBound("insert into gRecHis(ComUnit_ID,RecMedi_No,See_Date,Client_Name) values('2','20240520001','2024-05-20',?)", {u("张三")});
    ExecBound("update gRecHis set Client_Name=? where ComUnit_ID=? and RecMedi_No='20240520003'", {u("李四"), unit});
    ExecBound("delete from gRecHis where ComUnit_ID=? and RecMedi_No='20240520002'", {unit});
    TRecRecipeQry_F picker;
    picker.resize(1280, 560);
    picker.StartHistoryPick(QString());
    picker.show();
    const struct { const char* typed; const char* listed; } cases[] = {
        {"三", "20240520001 20240520004 20240520006"},   // shorter than a piece
        {"张三", "20240520001 20240520004"},
        {"三丰", "20240520004"},
        {"李三", "20240520006"},
        {"李四", "20240520003"},
        {"王五", ""},
        {"Tom", "20240520005"},
        {"om张3", "20240520005"},
        {"tom", ""},   // case as typed
    };
    for (const auto& c : cases) {
        picker.eClient_Name->clear();
        keys(picker.eClient_Name, u(c.typed));
        QStringList listed;
        for (int r = 0; r < picker.dxDBGrid1->RecordCount(); ++r)
            listed << picker.dxDBGrid1->Model()->RawText(r, picker.dxDBGrid1->Model()->FieldIndex(QStringLiteral("RecMedi_No"))).trimmed();
        EXPECT_EQ(listed.join(' '), QString::fromLatin1(c.listed)) << c.typed;
    }
    picker.eClient_Name->clear();
    keys(picker.eClient_Name, u("张三"));
    Screenshot(&picker, "clinic_history_picker_by_name");
}

// The picker's long list stays read in pages, in record order, as a name is typed; a double
// click brings the focused record back with its prescriptions once the operator agrees.
TEST_F(ClinicQueryTest, ThePickersListStaysPagedAndADoubleClickBringsTheRecordBack) {
    for (int i = 1; i <= 150; ++i)
        ExecBound("insert into gRecHis(ComUnit_ID,RecMedi_No,See_Date,Client_Name) values(?,?,'2024-05-20',?)",
                  {DBVarObj->CurComUnitID, QStringLiteral("20240520%1").arg(i, 3, 10, QLatin1Char('0')), u("张三")});
    TRecRecipeQry_F picker;
    picker.resize(1280, 560);
    picker.StartHistoryPick(QString());
    picker.show();
    keys(picker.eClient_Name, u("张三"));
    TResultGrid* g = picker.dxDBGrid1;
    ASSERT_GT(g->RecordCount(), 0);
    EXPECT_FALSE(g->Model()->AllFetched()) << "sorted, every row would have been read";

    const QRect cell = g->visualRect(g->Model()->index(0, g->VisibleColumnsInOrder().value(0)));
    const QString first = g->FocusedText(QStringLiteral("RecMedi_No"));
    t.dialogs.shown.clear();
    for (int answer : {IDNO, IDYES}) {
        t.dialogs.answers = {answer};
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(picker.ChosenNo, answer == IDYES ? first : QString());
    }
    EXPECT_EQ(Messages(), QStringList(2, u("确实要回带当前处方吗？")));
    EXPECT_EQ(picker.Choice, QLatin1Char('A'));
}

// Records saved before the name pieces were kept get theirs from the upgrade.
TEST_F(ClinicQueryTest, TheUpgradeWritesTheNamePiecesOfRecordsSavedBefore) {
    const QString unit = DBVarObj->CurComUnitID;
    ExecBound("insert into gRecHis(ComUnit_ID,RecMedi_No,See_Date,Client_Name) values(?,'20240520001','2024-05-20',?)", {unit, u("张三丰")});
    ExecBound("drop trigger TR_GRECHIS_GRAM");
    ExecBound("drop table gRecHisGram");
    ExecBound("insert into gRecHis(ComUnit_ID,RecMedi_No,See_Date,Client_Name) values(?,'20240520002','2024-05-20',?)", {unit, u("李三丰")});
    ASSERT_TRUE(DM_F->CheckDBStruct()) << Messages().join('|').toStdString();
    QStringList kept = value("select list(trim(RecMedi_No) || ':' || Gram, ' ') from gRecHisGram").split(' ');
    kept.sort();
    QStringList expected = u("20240520001:丰 20240520001:三丰 20240520001:张三 20240520002:丰 20240520002:三丰 20240520002:李三").split(' ');
    expected.sort();
    EXPECT_EQ(kept, expected);
}

// 取消 and F5 as the doctor meets them: F5 saves from the fee grid too; 取消 of a record with
// no name asks nothing, and a record saved in the window stays printable and saleable after it.
TEST_F(ClinicWindowTest, F5SavesFromTheFeeGridAndCancelKeepsTheSavedRecordPrintable) {
    TRecRecipe_F* w = open();
    // Nothing prescribed yet: both medicine fees read 0.00.
    EXPECT_EQ(w->StringGrid3->Cells(TRecRecipe_F::fAmt, 1), "0.00");
    EXPECT_EQ(w->StringGrid3->Cells(TRecRecipe_F::fAmt, 2), "0.00");
    typeVisit();
    typeAt(w->StringGrid3, 3, TRecRecipe_F::fRemark, 3, u("初诊"), false);
    QTest::keyClick(w->StringGrid3, Qt::Key_F5);
    ASSERT_EQ(w->LastSavedNo, "20240520001") << Messages().join('|').toStdString();
    EXPECT_EQ(value("select Remark from gReciFee where RowNo=3"), u("初诊"));

    // The next record has no name yet: 取消 leaves it at once.
    EXPECT_EQ(w->ActionCode, 'A');
    w->btnCancel->click();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(w->ActionCode, '0');
    for (QPushButton* b : {w->btnPrint, w->btnQuickPrint, w->btnDireOut}) EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(w->btnAdd->isEnabled());

    // A record with a name asks before dropping it; 否 keeps it.
    w->btnAdd->click();
    keys(w->eClient_Name, u("李四"));
    t.dialogs.answers = {IDNO};
    w->btnCancel->click();
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(w->ActionCode, 'A');
    EXPECT_EQ(w->eClient_Name->text(), u("李四"));
}

// 病历号 goes on and off with the record's other entries: off before 新建 and again after 取消.
TEST_F(ClinicWindowTest, TheRecordNumberIsOffWhileNoRecordIsEntered) {
    std::unique_ptr<TRecRecipe_F> fresh(static_cast<TRecRecipe_F*>(MakeWindow(QStringLiteral("TRecRecipe_F"), {})));
    EXPECT_FALSE(fresh->eRecMedi_No->isEnabled());
    TRecRecipe_F* w = open();
    const struct { const char* step; QPushButton* button; bool on; } steps[] = {
        {"新建", nullptr, true}, {"取消", w->btnCancel, false}, {"新建 again", w->btnAdd, true}, {"取消 again", w->btnCancel, false},
    };
    for (const auto& s : steps) {
        if (s.button) s.button->click();
        EXPECT_EQ(w->eClient_Name->isEnabled(), s.on) << s.step;
        EXPECT_EQ(w->eRecMedi_No->isEnabled(), s.on) << s.step;
    }
    FailureShot(w, QStringLiteral("windows-clinic-cancelled"));
}

// After 取消 the two prints and 直接出库 act on the record just saved, under the number the save
// kept: the print dialog is given it, 直接打印 prints it, and the direct sale sells its patient's
// prescriptions and stores the sale under it.
TEST_F(ClinicWindowTest, AfterCancelThePrintsAndTheDirectSaleActOnTheRecordJustSaved) {
    DesktopRecorder desktop;
    TRecRecipe_F* w = open();
    typeVisit();
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    const QString saved = w->LastSavedNo;
    ASSERT_EQ(saved, "20240520001") << Messages().join('|').toStdString();
    w->btnCancel->click();
    ASSERT_EQ(w->ActionCode, '0');

    QString printed;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) { printed = d->BillNo; });
    QTest::mouseClick(w->btnPrint, Qt::LeftButton);
    EXPECT_EQ(printed, saved);
    QTest::mouseClick(w->btnQuickPrint, Qt::LeftButton);
    EXPECT_EQ(desktop.opened.size(), 1) << "直接打印 printed nothing: " << Messages().join('|').toStdString();

    QString client, count;
    OnNextModal([&](QWidget* top) {
        auto* sale = qobject_cast<TOutMemo_F*>(top);
        ASSERT_NE(sale, nullptr);
        client = sale->eClient_Name->text();
        count = sale->lSelID->text();
        QTest::keyClick(sale->StringGrid1, Qt::Key_F5);
        sale->close();
    });
    QTest::mouseClick(w->btnDireOut, Qt::LeftButton);
    EXPECT_EQ(client, u("张三"));
    EXPECT_EQ(count, u("共计：3 行"));
    EXPECT_EQ(value("select count(distinct Material_ID) || '|' || count(distinct OutBase_No) from aOutMemo where RecMedi_No=?", {saved}), "3|1");
    EXPECT_FALSE(w->btnDireOut->isEnabled());
}

// The Western prescription picks from the classes named 西…; a shop without one is told how to
// set it up and offered every goods item meanwhile.
TEST_F(ClinicWindowTest, TheWesternPickerSaysWhatToSetUpWhereNoClassIsNamedSo) {
    TRecRecipe_F* w = open();
    keys(w->eClient_Name, u("张三"));
    const auto pick = [&] {
        return rowsOfNextPicker([&] {
            typeAt(w->StringGrid2, 2, TRecRecipe_F::wID, 1, QString(), false);
            QTest::keyClick(w->StringGrid2, Qt::Key_F2);
        });
    };
    const int all = pick();
    EXPECT_GE(all, 2);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().first().startsWith(u("本店还没有名称以“西”开头的药品大类，现列出所有药品。"))) << Messages().first().toStdString();
    EXPECT_TRUE(Messages().first().contains(u("药品字典 中点 大类(B)")));
    EXPECT_EQ(pick(), all);
    EXPECT_EQ(Messages().size(), 1) << "said once a window";

    // Set up as told: a class 西药 holding the Western medicine.
    ExecBound("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('02',?)", {u("西药")});
    ExecBound("update aMaterial set Material_BigType='02' where Material_ID=?", {kV});
    EXPECT_EQ(pick(), 1);
    EXPECT_EQ(Messages().size(), 1);
}

// 查询/修改 opens the record query as a function window of its own.
TEST_F(ClinicWindowTest, TheQueryButtonOpensTheRecordQuery) {
    new TMain_F;
    Main_F->resize(1200, 800);
    Main_F->show();
    TRecRecipe_F* w = open();
    w->btnBill->click();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    QMdiSubWindow* sub = Main_F->FindOpenForm(QStringLiteral("RecRecipeQry_F"));
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(qobject_cast<TRecRecipeQry_F*>(sub->widget()), nullptr);
    EXPECT_EQ(sub->widget()->windowTitle(), u("病历处方单据查询"));
}

// The direct sale of a record sells that record: it offers no other to import, and the till's
// key line does not stand under it.
TEST_F(ClinicWindowTest, TheDirectSaleOffersNoRecipeImportNorTheTillsKeys) {
    SysPara.SeriesNo = "1";
    TRecRecipe_F* w = open();
    typeVisit();
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    ASSERT_EQ(w->LastSavedNo, "20240520001");
    bool checked = false;
    OnNextModal([&](QWidget* top) {
        auto* sale = qobject_cast<TOutMemo_F*>(top);
        ASSERT_NE(sale, nullptr);
        EXPECT_FALSE(sale->btnLoadRecHis->isVisible());
        auto* keys = sale->findChild<QLabel*>(QStringLiteral("lKeyHint"));
        ASSERT_NE(keys, nullptr);
        EXPECT_FALSE(keys->isVisible());
        Screenshot(sale, "clinic_direct_sale_bar");
        checked = true;
        t.dialogs.answers << IDNO;
        sale->close();
    });
    w->btnDireOut->click();
    EXPECT_TRUE(checked);
}

// 查询 stands on the newest record; the lists below carry a menu of their rows' goods, named
// after the list they were opened on, whose Excel file is proposed under the list's name.
TEST_F(ClinicQueryTest, AQueryStandsOnTheNewestRecordAndItsListsOfferTheirGoodsMenus) {
    saveVisits();
    TRecRecipeQry_F q;
    q.resize(1280, 760);
    q.show();
    q.bAppend->click();
    ASSERT_EQ(q.dxDBGrid1->RecordCount(), 2);
    EXPECT_EQ(q.FocusedText(QStringLiteral("RecMedi_No")), "20240520002");
    EXPECT_EQ(q.dxDBGrid2->RecordCount(), 0) << "the newest visit prescribed nothing";
    q.dxDBGrid1->LocateRow(QStringLiteral("RecMedi_No"), QStringLiteral("20240520001"));
    ASSERT_EQ(q.dxDBGrid2->RecordCount(), 1);

    const auto menuOf = [&](TResultGrid* g) {
        emit g->customContextMenuRequested(g->visualRect(g->model()->index(0, 3)).center());
        EXPECT_EQ(QApplication::activePopupWidget(), q.PopupMenu1);
        QStringList items;
        for (QAction* a : q.PopupMenu1->actions())
            if (!a->isSeparator()) items << a->text() + (a->isEnabled() ? "" : "(off)");
        q.PopupMenu1->close();
        return items;
    };
    EXPECT_EQ(menuOf(q.dxDBGrid2), QStringList({u("库存数量"), u("药品字典"), u("中医处方历史"), u("出/入库历史"), u("入库历史"), u("出库历史"),
                                                u("显示所有列"), u("存成 EXCEL 文件")}));
    Screenshot(&q, "clinic_record_query_menu");
    EXPECT_EQ(menuOf(q.dxDBGrid4).mid(1, 2), QStringList({u("服务项目"), u("处方费用历史")}));
    EXPECT_EQ(menuOf(q.dxDBGrid3).value(2), u("西医处方历史"));

    // The history of the Chinese list's goods.
    menuOf(q.dxDBGrid2);
    EXPECT_EQ(rowsOfNextPicker([&] { q.NRecipeHis->trigger(); }), 1);

    // The fee list saved as Excel, proposed as 处方费用列表.
    menuOf(q.dxDBGrid4);
    QString proposed;
    const QString file = t.home() + u("费用.xlsx");
    OnNextModal([&](QWidget* top) {
        auto* dialog = qobject_cast<QFileDialog*>(top);
        ASSERT_NE(dialog, nullptr);
        proposed = QFileInfo(dialog->selectedFiles().value(0)).completeBaseName();
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    q.PopupMenu1->findChild<QAction*>(QStringLiteral("N_EXCEL"))->trigger();
    EXPECT_EQ(proposed, u("处方费用列表"));
    EXPECT_TRUE(QFile::exists(file));
}

// Entering a grid turns its tab's 定位行, 插入一行 and 删除一行 on; they go off again when the
// window leaves the record, by 取消 or by a save that starts the next record.
TEST_F(ClinicWindowTest, TheGridsToolsGoOffWhenTheWindowLeavesTheRecord) {
    TRecRecipe_F* w = open();
    const auto toolsOn = [w] {
        QStringList on;
        for (TClinicEntryGrid* g : {w->Cn, w->West, w->Fee})
            for (QPushButton* b : {g->btnLoc, g->btnInsert, g->btnDelete})
                if (b->isEnabled()) on << b->text();
        return on.size();
    };
    const struct {
        const char* leave;
        std::function<void()> run;
    } cases[] = {{"取消",
                  [&] {
                      t.dialogs.answers = {IDYES};
                      w->btnCancel->click();
                  }},
                 {"保存", [&] { QTest::keyClick(w->StringGrid3, Qt::Key_F5); }}};
    for (const auto& c : cases) {
        if (w->ActionCode == '0') w->btnAdd->click();
        typeVisit();
        typeAt(w->StringGrid3, 3, TRecRecipe_F::fRemark, 4, QString(), false);
        EXPECT_EQ(toolsOn(), 9) << c.leave;
        c.run();
        EXPECT_EQ(toolsOn(), 0) << c.leave;
    }
}

// 按类别选择 puts the goods before the filled current row in the picker's order, each at a dose
// of 1 and its retail price, and leaves the cursor on the first one's dose: in the Chinese
// prescription as in the Western one.
TEST_F(ClinicWindowTest, TheCategoryPickerFillsEachPrescriptionWithDosesAndPrices) {
    TRecRecipe_F* w = open();
    typeVisit();
    ExecBound("update aMaterial set M_Abbr='QQA' where Material_ID=?", {kG});
    ExecBound("update aMaterial set M_Abbr='QQB' where Material_ID=?", {kV});
    const struct {
        TStringGrid* grid;
        int tab, id, dose, price, amt;
    } cases[] = {{w->StringGrid1, 1, TRecRecipe_F::cnID, TRecRecipe_F::cnUnitNum, TRecRecipe_F::cnPrice, TRecRecipe_F::cnAmt},
                 {w->StringGrid2, 2, TRecRecipe_F::wID, TRecRecipe_F::wDoNum, TRecRecipe_F::wPrice, TRecRecipe_F::wAmt}};
    for (const auto& c : cases) {
        typeAt(c.grid, c.tab, c.id, 1, QString(), false);
        WhenShown<TSelByType_F>([](TSelByType_F* f) {
            EXPECT_EQ(f->windowTitle(), u("按类别选择"));
            QTest::keyClicks(f->eM_Abbr, QStringLiteral("QQ"));
            f->btnOK->click();
        });
        QTest::keyClick(c.grid, Qt::Key_T, Qt::ControlModifier);
        QStringList rows;
        for (int r = 1; r <= 3; ++r)
            rows << c.grid->Cells(c.id, r) + '/' + c.grid->Cells(c.dose, r) + '/' + c.grid->Cells(c.price, r) + '/' +
                        c.grid->Cells(c.amt, r) + '/' + c.grid->Cells(0, r);
        // Chinese: 2 doses of 1 at the price; the row typed before keeps its dose of 5.  Western:
        // no total dose yet, so no amount.
        const QStringList want = c.tab == 1 ? QStringList{"01010001/1/9.50/19.00/1", "01010002/1/8.80/17.60/2", "01010001/5/9.50/95.00/3"}
                                            : QStringList{"01010001/1/9.50/0.00/1", "01010002/1/8.80/0.00/2", "01010002/1/8.80/17.60/3"};
        EXPECT_EQ(rows, want) << rows.join(' ').toStdString();
        EXPECT_EQ(c.grid->Row(), 1) << c.tab;
        EXPECT_EQ(c.grid->Col(), c.dose) << c.tab;
        Screenshot(w, QStringLiteral("clinic_by_type_%1").arg(c.tab));
    }
    EXPECT_EQ(w->eSumDo_Amt1->text(), "131.60");
}

// 设置列宽 on the Chinese prescription keeps its column widths after a yes only, and the window
// opened again shows them.
TEST_F(ClinicWindowTest, TheChinesePrescriptionsColumnWidthsComeBackWhenKept) {
    const auto setWidths = [this] {
        TRecRecipe_F* w = open();
        w->StringGrid1->SetColWidths(TRecRecipe_F::cnName, 211);
        w->StringGrid1->SetColWidths(TRecRecipe_F::cnRemark, 97);
        for (QAction* a : w->PopupMenu1->actions())
            if (a->text() == u("设置列宽")) a->trigger();
    };
    const auto widthsOnReopen = [this] {
        w_.reset();
        TRecRecipe_F* w = open();
        return std::pair{w->StringGrid1->ColWidths(TRecRecipe_F::cnName), w->StringGrid1->ColWidths(TRecRecipe_F::cnRemark)};
    };
    t.dialogs.answers = {IDNO};
    setWidths();
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_NE(widthsOnReopen(), std::pair(211, 97));

    t.dialogs.answers = {IDYES};
    setWidths();
    EXPECT_EQ(Messages().last(), u("列宽保存完毕！"));
    EXPECT_EQ(widthsOnReopen(), std::pair(211, 97));
    // The hidden columns stay hidden.
    EXPECT_EQ(w_->StringGrid1->ColWidths(TRecRecipe_F::cnList), -1);
    w_->PageControl1->setCurrentIndex(1);
    Screenshot(w_.get(), "clinic_kept_widths");
}
