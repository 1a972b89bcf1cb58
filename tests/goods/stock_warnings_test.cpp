#include "core/sql_exec.h"
#include "goods/stock_warnings.h"

#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "printing/preview.h"
#include "tests/common/picker_tables.h"
#include "tests/config/record_window_fixture.h"
#include "tests/common/desktop_recorder.h"
#include "tests/core/business_rows.h"
#include "tests/printing/print_shop.h"
#include "tests/support/failure_shots.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QThread>

namespace {
// Goods with a lower limit of 10 and their batches in unit 1 (and one in unit 2).
class StockWarnings : public RecordWindowTest {
protected:
    StockWarnings() {
        SysPara.DigitNumOfNum = QStringLiteral("1");
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.InWarnMonth = QStringLiteral("3");
        MVars->LogDate = QDate(2024, 5, 20);
        const struct { const char* id; const char* name; const char* use; } goods[] = {
            {"G10", "整十", "Y"}, {"G95", "九点五", "Y"}, {"GOFF", "停用", "S"}, {"FW900", "服务", "Y"}, {"GV", "有效期", "Y"},
        };
        for (const auto& g : goods)
            InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", g.id}, {"Material_Name", g.name}, {"Use_Flag", g.use},
                                                    {"Lowest_Num", 10}, {"Material_BigType", "01"}, {"MidType_ID", "-"},
                                                    {"Material_TinyType", "01"}, {"Valid_Year", 24}});
    }
    ~StockWarnings() override {
        SysPara = TSysPara();
        MVars->LogDate = QDate();
    }
    void batch(const char* unit, const char* goods, int store, double in, double out, const char* batchNo = "",
               const char* valid = "", const char* state = "V") {
        const int list = ++lastList_;
        InsertRow(MainDatabase(), "aAuditor", {{"ComUnit_ID", unit}, {"List_No", list}, {"aOrder_ID", 1},
                                               {"InWare_No", QStringLiteral("I%1").arg(list)}, {"Material_ID", goods},
                                               {"StorePos_ID", store}, {"Batch_No", batchNo}, {"Valid_Date", valid},
                                               {"In_Num", in}, {"Out_Num", out}, {"Audit_State", state},
                                               {"In_Date", "2024-01-05 09:00:00"}});
    }
    static QStringList shortage(const TRowSet& rows) {
        QStringList out;
        for (int r = 0; r < rows.count(); ++r)
            out << rows.text(r, "Material_ID") + (rows.hasField("StorePos_ID") ? '@' + rows.text(r, "StorePos_ID") : QString()) + '=' +
                       QString::number(rows.value(r, "Owe_Num").toDouble());
        return out;
    }
    static QStringList periods(const TRowSet& rows) {
        QStringList out;
        for (int r = 0; r < rows.count(); ++r)
            out << rows.text(r, "Batch_No") + '|' + rows.text(r, "Valid_Date") + '=' + QString::number(rows.value(r, "Owe_Num").toDouble());
        return out;
    }
    const QString unit1 = QStringLiteral(" and a.ComUnit_ID = '1' ");
    // The previews the warnings opened (top-level windows without a main window).
    static QList<TPreview_F*> previews() {
        QList<TPreview_F*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TPreview_F*>(w); p && p->isVisible()) out << p;
        return out;
    }
    // Waits for a preview's page count, read beside its rows.
    static void waitForPageCount(TPreview_F* p, const QString& shown) {
        QDeadlineTimer deadline(10000);
        while (p->panels[1]->text() != shown && !deadline.hasExpired()) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
    }
    static void closePreviews() {
        for (TPreview_F* p : previews()) p->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int lastList_ = 0;
};
}  // namespace

TEST_F(StockWarnings, ShortageListsGoodsBelowTheirLimitAtTheSetDecimals) {
    batch("1", "G10", 1, 12, 2);          // exactly at the limit
    batch("1", "G95", 1, 6, 0);
    batch("1", "G95", 2, 4, 0.5);         // 9.5 over two warehouses
    batch("1", "GOFF", 1, 1, 0);          // not in use
    batch("1", "FW900", 1, 1, 0);         // a service
    batch("2", "G10", 1, 1, 0);           // another unit
    batch("1", "G10", 1, 1, 0, "", "", "I");   // not audited
    // A warehouse named: one row per warehouse and goods.
    const struct { const char* needAudit; const char* store; QStringList rows; } cases[] = {
        {"Y", "", {"G95=0.5"}},
        {"N", "", {"G95=0.5"}},   // the unaudited row lifts G10 to 11
        {"Y", "全部", {"G95@1=4", "G95@2=6.5"}},
    };
    for (const auto& c : cases) {
        SysPara.Need_InAudit = c.needAudit;
        const TRowSet rows = StockShortageRows(MainDatabase(), QString::fromUtf8(c.store), unit1);
        EXPECT_EQ(shortage(rows), c.rows) << c.needAudit << c.store;
        for (int r = 0; r < rows.count(); ++r) EXPECT_EQ(rows.text(r, "ComUnit_ID"), "1") << c.store;
    }
}

// The shortage rows in goods order whatever order their batches were taken in, each carrying
// the count and the totals of all of them.
TEST_F(StockWarnings, ShortageRowsComeInGoodsOrderWithTheirCountAndTotals) {
    for (const char* id : {"GC", "GA", "GB"})
        InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", id}, {"Material_Name", id}, {"Use_Flag", "Y"}, {"Lowest_Num", 10},
                                                {"Material_BigType", "01"}, {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
    batch("1", "GV", 1, 3, 0);
    batch("1", "GC", 2, 4, 1);
    batch("1", "GB", 1, 12, 0);   // above its limit
    batch("1", "GA", 3, 1, 0);
    batch("1", "GC", 1, 2, 0);
    batch("2", "GB", 1, 1, 0);    // another unit
    const TRowSet rows = StockShortageRows(MainDatabase(), QString(), unit1);
    EXPECT_EQ(shortage(rows), QStringList({"GA=9", "GC=5", "GV=7"}));
    ASSERT_EQ(rows.count(), 3);
    for (int r = 0; r < rows.count(); ++r) {
        EXPECT_EQ(rows.value(r, "Rows_Count").toInt(), 3);
        EXPECT_DOUBLE_EQ(rows.value(r, "Sum_Remain").toDouble(), 9);
        EXPECT_DOUBLE_EQ(rows.value(r, "Sum_Owe").toDouble(), 21);
        EXPECT_EQ(rows.text(r, "ComUnit_ID"), "1");
    }
    EXPECT_EQ(rows.text(1, "Material_Name"), "GC");
}

TEST_F(StockWarnings, AskedForTheWarningsAnswerWithTheirPreviewOrNothingToShow) {
    StockWarning(QString(), "管理员", "2024-05-20", unit1, 'Y');
    ValidDateWarning(QString(), QString(), "管理员", "2024-05-20", unit1, "2024-08-20", 'Y');
    EXPECT_EQ(Messages(), QStringList({"当前没有库存预警信息！", "当前没有有效期预警信息！"}));
    EXPECT_TRUE(previews().isEmpty());

    batch("1", "G95", 1, 9.5, 0, "B1", "20240801");
    t.dialogs.shown.clear();
    SysPara.AutoWarn = SysPara.AutoValidDateWarn = "Y";
    LoginWarnings("管理员", "2024-05-20", unit1, "2024-08-20");
    StockWarning(QString(), "管理员", "2024-05-20", unit1, 'Y');
    ValidDateWarning(QString(), QString(), "管理员", "2024-05-20", unit1, "2024-08-20", 'Y');
    EXPECT_TRUE(Messages().isEmpty());
    const QList<TPreview_F*> shown = previews();
    ASSERT_EQ(shown.size(), 4);
    QStringList titles;
    for (TPreview_F* p : shown) titles << p->windowTitle();
    titles.sort();
    EXPECT_EQ(titles, QStringList({"库存预警表", "库存预警表", "有效期预警表", "有效期预警表"}));
    closePreviews();

    // Without the rights the check's own refusal, nothing else.
    LogInAs("CLERK", "G1", {"A4"});
    t.dialogs.shown.clear();
    LoginWarnings("CLERK", "2024-05-20", unit1, "2024-08-20");
    EXPECT_EQ(Messages(), QStringList({"权限不够，请与超级管理员联系！", "权限不够，请与超级管理员联系！"}));
    EXPECT_TRUE(previews().isEmpty());
}

// At login the validity rows are made on a connection of their own beside the shortage: both
// previews show what the warnings show when asked for one by one, the validity rows' owed
// quantities and order included (a goods item's stock over batches in and out of the limit; by
// goods, validity date and batch number).
TEST_F(StockWarnings, AtLoginBothPreviewsShowWhatTheyShowWhenAskedFor) {
    batch("1", "G95", 1, 6, 0, "B1", "20240801");
    batch("1", "G95", 2, 4, 1, "B2", "20241201");
    batch("1", "GV", 1, 5, 1, "L1", "20240815");
    batch("1", "GV", 2, 2, 0, "L0", "20240815");    // the same date: by batch number
    batch("1", "GV", 1, 3, 0, "", "20240701");
    batch("1", "G10", 1, 2, 0, "L9", "20240601");
    batch("1", "G10", 1, 0, 3, "L8", "20241001");   // more out than in: the goods item owes nothing
    batch("2", "GV", 1, 7, 0, "L1", "20240701");    // another unit
    SysPara.AutoWarn = SysPara.AutoValidDateWarn = "Y";
    auto pageTexts = [] {
        QStringList texts;
        for (TPreview_F* p : previews()) texts << p->windowTitle() + ':' + p->pages.pageTexts(0).join('|');
        texts.sort();
        closePreviews();
        return texts;
    };
    StockWarning(QString(), "管理员", "2024-05-20", unit1, 'Y');
    ValidDateWarning(QString(), QString(), "管理员", "2024-05-20", unit1, "2024-08-20", 'Y');
    const QStringList asked = pageTexts();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].contains("|L1|20240815|")) << qPrintable(asked[1]);
    EXPECT_LT(asked[1].indexOf("|20240701|"), asked[1].indexOf("|L0|20240815|")) << qPrintable(asked[1]);
    EXPECT_LT(asked[1].indexOf("|L0|20240815|"), asked[1].indexOf("|L1|20240815|")) << qPrintable(asked[1]);
    EXPECT_FALSE(asked[1].contains("|L9|")) << "G10's stock is short of nothing";
    LoginWarnings("管理员", "2024-05-20", unit1, "2024-08-20");
    EXPECT_EQ(pageTexts(), asked);
    EXPECT_TRUE(Messages().isEmpty());
}

// The printed shortage: its head, its rows numbered, the shortage and the totals; prices the
// operator may not see print "*", and the wholesale price replaces the retail one by parameter.
TEST_F(StockWarnings, ShortageReportPrintsItsHeadRowsAndTotals) {
    InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", "G7"}, {"Material_Name", "七"}, {"Use_Flag", "Y"}, {"Lowest_Num", 10},
                                            {"Material_Pattern", "0"}, {"Retail_Price", 12.5}, {"Job_Price", 11},
                                            {"Cost_Price", 8}, {"Material_BigType", "01"}, {"MidType_ID", "-"},
                                            {"Material_TinyType", "01"}});
    batch("1", "G95", 1, 9.5, 0);
    batch("1", "G7", 1, 7, 0);
    DBVarObj->CurComUnitName = "一号店";
    const struct { bool p1; const char* jobPrice; const char* priceTitle; const char* cost; const char* price; } cases[] = {
        {true, "N", "零售价", "8.00", "12.50"},
        {false, "Y", "批发价", "*", "11.00"},
    };
    for (const auto& c : cases) {
        CurOperator.P1 = c.p1;
        CurOperator.P2 = true;
        SysPara.JobPriceSale = c.jobPrice;
        StockWarning(QString(), "管理员", "2024-05-20", unit1, 'Y');
        const QList<TPreview_F*> shown = previews();
        ASSERT_EQ(shown.size(), 1);
        const QStringList texts = shown[0]->pages.pageTexts(0);
        FailureShot(shown[0], QStringLiteral("units_stock_shortage_preview"));
        for (const char* t : {"库存预警表", "单位名称：一号店", "所有仓库", "制表人：管理员", "制表日期：2024-05-20", " / 共 1 页", "序号", "药品号", "药品名称",
                              "G7", "七", "7", "10", "3", "G95", "9.5", "0.5", "合      计", "16.5", "3.5"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.priceTitle))) << c.priceTitle;
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.cost))) << c.cost;
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.price))) << c.price;
        EXPECT_FALSE(texts.contains("0")) << "a pattern (规格) of 0 prints empty";
        EXPECT_EQ(texts.indexOf("1"), texts.indexOf("G7") - 1) << "rows numbered from 1";
        closePreviews();
    }
}

// The printed validity warning: its limit, its rows and total; without production dates the
// validity column takes their place.
TEST_F(StockWarnings, ValidityReportPrintsItsLimitRowsAndTotal) {
    InsertRow(MainDatabase(), "aAuditor", {{"ComUnit_ID", "1"}, {"List_No", 900}, {"aOrder_ID", 1}, {"InWare_No", "I900"},
                                           {"Material_ID", "GV"}, {"StorePos_ID", 1}, {"Batch_No", "L1"}, {"Valid_Date", "20240801"},
                                           {"Create_Date", "2023-08-01"}, {"In_Num", 5}, {"Out_Num", 1}, {"Audit_State", "V"},
                                           {"In_Date", "2024-01-05 09:00:00"}});
    for (const char* hide : {"N", "Y"}) {
        SysPara.HideCrt_ValidWarn = hide;
        ValidDateWarning("1", "一号库", "管理员", "2024-05-20", unit1, "2024-08-20", 'Y');
        const QList<TPreview_F*> shown = previews();
        ASSERT_EQ(shown.size(), 1);
        const QStringList texts = shown[0]->pages.pageTexts(0);
        if (hide == QByteArray("N")) FailureShot(shown[0], QStringLiteral("units_validity_preview"));
        for (const char* t : {"有效期预警表", "有效期在2024-08-20之前", "仓库：一号库", "GV", "有效期", "L1", "20240801", "4", "合      计"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t << hide;
        EXPECT_EQ(texts.contains("生产日期"), hide == QByteArray("N"));
        EXPECT_EQ(texts.contains("2023-08-01"), hide == QByteArray("N"));
        closePreviews();
    }
}

// Three pages of validity rows: the preview counts its pages beside its rows, the last
// page laid out when it is viewed carries the last rows and the totals, and printing gives
// every page.
TEST_F(StockWarnings, ALongValidityPreviewLaysOutItsPagesAsTheyAreViewed) {
    for (int i = 1; i <= 60; ++i)
        batch("1", "GV", 1, 1, 0, qPrintable(QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'))),
              qPrintable(QStringLiteral("2024%1%2").arg(6 + (i - 1) / 30, 2, 10, QLatin1Char('0')).arg(1 + (i - 1) % 30, 2, 10, QLatin1Char('0'))));
    DesktopRecorder desktop;
    ValidDateWarning(QString(), QString(), "管理员", "2024-05-20", unit1, "2024-08-20", 'Y');
    const QList<TPreview_F*> shown = previews();
    ASSERT_EQ(shown.size(), 1);
    TPreview_F* p = shown[0];
    EXPECT_FALSE(p->pages.complete()) << "the last page waits until it is viewed";
    waitForPageCount(p, "第 1 页 / 共 3 页");
    EXPECT_EQ(p->panels[1]->text(), "第 1 页 / 共 3 页");
    EXPECT_EQ(p->eLastPage->value(), 3);

    // Another run refills this station's rPeriodWarn while the first preview still reads its rows.
    batch("1", "GV", 2, 1, 0, "M1", "20240701");
    ValidDateWarning("2", "二号库", "管理员", "2024-05-20", unit1 + " and a.StorePos_ID='2' ", "2024-08-20", 'Y');
    ASSERT_EQ(previews().size(), 2);

    QTest::keyClick(p, Qt::Key_End);
    EXPECT_EQ(p->panels[1]->text(), "第 3 页 / 共 3 页");
    FailureShot(p->QRPreview1, QStringLiteral("units_validity_preview_last_page"));
    const QStringList last = p->pages.pageTexts(2);
    for (const char* t : {"60", "L60", "20240730", "合      计", " / 共 3 页", "第 3 页"})
        EXPECT_TRUE(last.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(last.contains("L01"));
    EXPECT_FALSE(last.contains("M1"));
    EXPECT_EQ(last.count("60"), 2) << "the row number and the total of 60 batches of 1";
    EXPECT_TRUE(p->pages.pageTexts(1).contains("L27")) << "26 rows a page";

    QTest::keyClick(p, Qt::Key_Home);
    QTest::keyClick(p, Qt::Key_F4);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(PdfPages(desktop.opened.first()), 3);
    EXPECT_TRUE(PdfText(desktop.opened.first()).contains("L60"));
    closePreviews();
}

// Three pages of shortage rows show their first page before the rows are counted (the count and
// the totals are read beside them); printed at once, every page prints; once counted, the status
// bar and every page show the page count, and the last page the totals.
TEST_F(StockWarnings, ALongShortageShowsItsPageCountAndTotalsOnceCounted) {
    for (int i = 1; i <= 60; ++i) {
        const QByteArray goods = QStringLiteral("GN%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
        InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", goods}, {"Material_Name", goods}, {"Use_Flag", "Y"}, {"Lowest_Num", 10}});
        batch("1", goods.constData(), 1 + i % 2, 1, 0);
    }
    StockWarning(QString(), "管理员", "2024-05-20", unit1, 'Y');
    const QList<TPreview_F*> shown = previews();
    ASSERT_EQ(shown.size(), 1);
    TPreview_F* p = shown[0];
    DesktopRecorder desktop;
    QTest::keyClick(p, Qt::Key_F4);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(PdfPages(desktop.opened.first()), 3);
    EXPECT_TRUE(PdfText(desktop.opened.first()).contains("GN60"));
    waitForPageCount(p, "第 1 页 / 共 3 页");
    EXPECT_EQ(p->panels[1]->text(), "第 1 页 / 共 3 页");
    EXPECT_EQ(p->eLastPage->value(), 3);
    EXPECT_TRUE(p->pages.pageTexts(0).contains(" / 共 3 页"));
    QTest::keyClick(p, Qt::Key_End);
    EXPECT_EQ(p->panels[1]->text(), "第 3 页 / 共 3 页");
    const QStringList last = p->pages.pageTexts(2);
    for (const char* t : {"GN53", "GN60", "合      计", "60", "540", " / 共 3 页"})
        EXPECT_TRUE(last.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(last.contains("GN52"));
    closePreviews();
}

// Previews of many pages left on screen hold no transaction: their rows were read on
// connections of their own, closed once the rows were in (a snapshot held all day would keep
// the database from cleaning up).
TEST_F(StockWarnings, PreviewsLeftOnScreenHoldNoTransaction) {
    for (int i = 1; i <= 60; ++i) {
        const QByteArray goods = QStringLiteral("GN%1").arg(i).toUtf8();
        InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", goods}, {"Material_Name", goods}, {"Use_Flag", "Y"}, {"Lowest_Num", 10}});
        batch("1", goods.constData(), 1, 1, 0, "L1", "20240701");
    }
    StockWarning(QString(), "管理员", "2024-05-20", unit1, 'Y');
    ValidDateWarning(QString(), QString(), "管理员", "2024-05-20", unit1, "2024-08-20", 'Y');
    ASSERT_EQ(previews().size(), 2);
    auto others = [] {
        return SqlValue("select count(*) from mon$attachments where mon$attachment_id<>current_connection "
                               "and mon$system_flag=0").toInt();
    };
    // Settled: both counts in (each read once a preview first asks, on a connection of its
    // own) and every reading connection closed; a reader not attached yet is not settled.
    auto settled = [&] {
        for (TPreview_F* p : previews())
            if (!p->pages.countKnown()) return false;
        return others() == 0;
    };
    QDeadlineTimer deadline(20000);
    while (!settled() && !deadline.hasExpired()) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    for (TPreview_F* p : previews()) EXPECT_TRUE(p->pages.countKnown());
    EXPECT_EQ(others(), 0);
    EXPECT_EQ(SqlValue("select count(*) from mon$transactions where mon$attachment_id=current_connection").toInt(), 1)
        << "only the count's own";
    closePreviews();
}

TEST_F(StockWarnings, ValidityListsBatchesUpToTheLimitThatStillHoldStock) {
    batch("1", "GV", 1, 5, 1, "L1", "20240820");
    batch("1", "GV", 1, 3, 0, "L2", "20240821");   // a day after the limit
    batch("1", "GV", 2, 2, 0, "L3", "20240601");
    batch("1", "G95", 2, 4, 4, "L4", "20240101");  // used up
    batch("1", "G10", 2, 6, 0, "L5", "");          // no date
    batch("2", "GV", 1, 9, 0, "L1", "20240701");   // another unit
    const QString limit = QDate(2024, 5, 20).addMonths(3).toString("yyyyMMdd");
    ASSERT_EQ(limit, "20240820");
    const struct { const char* store; QStringList rows; } cases[] = {
        {"", {"L3|20240601=2", "L1|20240820=4"}},
        {"2", {"L3|20240601=2"}},
        {"1", {"L1|20240820=4"}},
    };
    for (const auto& c : cases) {
        const QString condition = unit1 + (QByteArray(c.store).isEmpty() ? QString() : QStringLiteral(" and a.StorePos_ID='%1' ").arg(c.store));
        EXPECT_EQ(periods(PeriodWarnRows(MainDatabase(), "1", c.store, condition, limit)), c.rows) << c.store;
    }
    // Goods with no stock left in the warehouse asked for owe nothing and are left out.
    batch("1", "GV", 3, 1, 0, "L6", "20240701");
    batch("1", "GV", 3, 0, 1, "L7", "");
    EXPECT_EQ(PeriodWarnRows(MainDatabase(), "1", "3", unit1 + " and a.StorePos_ID='3' ", limit).count(), 0);
    EXPECT_EQ(value("select count(*) from rPeriodWarn where Owe_Num<=0"), "1");
}

TEST_F(StockWarnings, ValidityOfABatchWithoutNumberCountsEveryBatchOfItsGoodsUpToTheLimit) {
    batch("1", "GV", 1, 5, 0, "", "20240701");
    batch("1", "GV", 1, 3, 1, "L1", "20240801");
    batch("1", "GV", 1, 4, 0, "L2", "20250101");     // after the limit: stock, but not within it
    batch("1", "FW900", 1, 2, 0, "F1", "20240701");  // a service owes nothing
    EXPECT_EQ(periods(PeriodWarnRows(MainDatabase(), "1", "", unit1, "20240820")), QStringList({"|20240701=7", "L1|20240801=2"}));
}
