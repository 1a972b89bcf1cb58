// The stock quantity list through its print routine: rows per warehouse and goods, seventeen
// lines a page with blank lines filling the last, the total of every row, and the PDF.
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/stock_on_hand.h"
#include "printing/preview.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "reports/report_services.h"
#include "config/config_services.h"
#include "tests/support/failure_shots.h"
#include "tests/support/utf8_text.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Unit 1 总店 with warehouses 1 主仓库 and 2 门店; goods word 药品, business date 2024-05-20.
struct StockShop : PrintShop {
    StockShop() {
        SysPara.GoodsTitle = u("药品");
        SysPara.DigitNumOfNum = u("0");
        // Called after DigitNumOfNum is set to 0, so the quantities the tests expect are whole
        // numbers, such as 12 for a line and 25 for a total.
        SetNumberFormats();
        MVars->LogDate = QDate(2024, 5, 20);
        MVars->LogDateText = u("2024-05-20");
        SqlExec(MainDatabase(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('1', 1, '主仓库')");
        SqlExec(MainDatabase(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('1', 2, '门店')");
    }
    // `count` goods G00001 … in a warehouse, goods i holding i + 1 on a batch of its own.
    void stock(int count, int store = 1, const char* unit = "1") {
        // One server-side block inserts all rows, which keeps the 40000-row test to a single
        // statement. Goods i comes in with i + 3 and goes out with 2, so i + 1 remains: G00001
        // holds 2. List_No starts after the last number used, while the goods numbers restart at
        // G00001 on each call.
        SqlExec(MainDatabase(),
                QStringLiteral("execute block as declare i int = 1; begin while (i <= %1) do begin "
                               "insert into aAuditor (ComUnit_ID, List_No, aOrder_ID, InWare_No, Material_ID, StorePos_ID, In_Num, "
                               "Out_Num, Audit_State) values ('%2', %3 + :i, 1, 'R' || :i, 'G' || lpad(:i, 5, '0'), %4, :i + 3, 2, 'V'); "
                               "i = i + 1; end end")
                    .arg(count)
                    .arg(QString::fromLatin1(unit))
                    .arg(list)
                    .arg(store));
        // Moves past the numbers the block used: after stock(3), the next batch gets 4.
        list += count;
    }
    // Adds one batch with free quantities and audit state; several batches of the same goods and
    // warehouse are how a test gets summed lines. The bound values follow the order of the column
    // list.
    void batch(const char* goods, int store, double in, double out, const char* audit = "V") {
        ++list;
        SqlExec(MainDatabase(),
                "insert into aAuditor (ComUnit_ID, List_No, aOrder_ID, InWare_No, Material_ID, StorePos_ID, In_Num, Out_Num, Audit_State) "
                "values ('1', ?, 1, ?, ?, ?, ?, ?, ?)",
                {list, QStringLiteral("R%1").arg(list), goods, store, in, out, audit});
    }
    // The list and the pages of its preview.
    TPageStore print(const std::function<void(TPreview_F*)>& act = {}, const QString& filter = kUnitFilter) {
        // Stays default-constructed if no preview appears, so callers assert the page count before
        // they read a page.
        TPageStore pages;
        // The handler is set before the routine runs, because the preview opens during that call.
        // The pages are copied before act, which may print from the preview or close it.
        WhenShown<TPreview_F>([&](TPreview_F* p) {
            pages = p->pages;
            if (act) act(p);
        });
        printList(filter);
        return pages;
    }
    // The routine as the stock queries call it.
    void printList(const QString& filter = kUnitFilter) {
        // The filter and the having clause are SQL fragments with their own leading keyword, and
        // they use the aliases of the routine's query. The having clause drops goods whose batches
        // sum to zero.
        PrintStockNumTable(QString(), CurOperator.OperatorName, MVars->LogDateText, filter,
                                     QStringLiteral(" having sum(a.In_Num-a.Out_Num)<>0 "), 'Y', false);
    }
    // Can serve as a default argument further up, since default arguments are looked up in the
    // complete class.
    static inline const QString kUnitFilter = QStringLiteral(" and a.ComUnit_ID = '1' ");
    // The last List_No given out; both helpers advance it, so no two batches of a shop share a
    // number.
    int list = 0;
};

// Counts the blank filler lines too, so a full set of pages gives a multiple of 17.
int detailRows(const TPageStore& pages) {
    int n = 0;
    for (const TPage& p : pages.pages) n += p.detailRows;
    return n;
}
}  // namespace

TEST(StockList, SeventeenLinesAPageBlankLinesFillTheLastAndThePageCount) {
    // 34 rows fill two pages exactly and must not start a third. 35 rows need three pages, 51
    // lines, of which 16 are blank; a single row also leaves 16.
    const struct { int rows, pages, blanks; } cases[] = {{34, 2, 0}, {35, 3, 16}, {1, 1, 16}};
    for (const auto& c : cases) {
        StockShop shop;
        shop.stock(c.rows);
        const TPageStore pages = shop.print();
        ASSERT_EQ(pages.pageCount(), c.pages) << c.rows;
        for (const TPage& p : pages.pages) EXPECT_EQ(p.detailRows, 17) << c.rows;
        EXPECT_EQ(detailRows(pages) - c.rows, c.blanks) << c.rows;
        const QStringList last = pages.pageTexts(c.pages - 1);
        EXPECT_TRUE(last.contains(QStringLiteral("/ 共 %1 页").arg(c.pages))) << c.rows;
        EXPECT_TRUE(last.contains(u("合      计"))) << c.rows;
        // Goods i holds i + 1: the total is the sum of 2 … rows + 1.
        EXPECT_TRUE(last.contains(FormatQty(double(c.rows) * (c.rows + 3) / 2))) << c.rows;
        // Padded to five digits as lpad does in stock(). With 35 rows, G00035 is the only goods on
        // page three.
        EXPECT_TRUE(last.contains(QStringLiteral("G%1").arg(c.rows, 5, 10, QLatin1Char('0')))) << "the last line";
    }
}

TEST(StockList, RowsPerWarehouseAndGoodsOfTheUnitWithTheHeadAndTheLayoutsTexts) {
    StockShop shop;
    SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name, Material_Pattern, Create_Addr, SelfDef_No) "
                            "values ('G1', '阿莫西林胶囊', '0.25g*24粒', '石药集团', 'S-01')");
    SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name) values ('G2', '一个名字很长很长的药品名称')");
    // The two G1 batches in warehouse 1 merge into one line: 7 + 5 = 12. With G2's 8 and 5 the
    // total is 25.
    shop.batch("G1", 1, 10, 3);
    shop.batch("G1", 1, 5, 0);
    shop.batch("G1", 2, 4, 4);       // sold out in 门店: left out by the having clause
    shop.batch("G2", 2, 6, 1);
    shop.batch("FW01", 1, 9, 0);     // a service item never shows
    shop.batch("G2", 1, 8, 0, "I");  // not audited: counts unless stock-in needs an audit
    const TPageStore all = shop.print();
    ASSERT_EQ(all.pageCount(), 1);
    const QStringList texts = all.pageTexts(0);
    for (const char* t : {"库存数量表", "单位名称：总店", "所有仓库", "制表人：王店长", "制表日期：2024-05-20", "药品号", "药品名称",
                          "主仓库", "门店", "G1", "阿莫西林胶囊", "0.25g*24粒", "石药集团", "12", "8", "5", "25", "第 1 页"})
        EXPECT_TRUE(texts.contains(u(t))) << t;
    EXPECT_FALSE(texts.contains(u("FW01")));
    EXPECT_FALSE(texts.contains(u("S-01")));
    // Lines in warehouse then goods order: 主仓库 G1 12, 主仓库 G2 8, 门店 G2 5.
    EXPECT_LT(texts.indexOf(u("12")), texts.indexOf(u("8")));
    // The list is searched for whole texts, so "5" is not found inside "25" or the date.
    EXPECT_LT(texts.indexOf(u("8")), texts.indexOf(u("5")));

    SysPara.Need_InAudit = u("Y");
    SysPara.SelfDef = u("Y");
    // Queued before printing, because the question that SelfDef brings up is asked during the run.
    shop.dialogs.answers << IDYES;
    const QStringList audited = shop.print().pageTexts(0);
    EXPECT_EQ(shop.dialogs.texts().last(), u("药品编号显示为自设编号吗？"));
    EXPECT_TRUE(audited.contains(u("编  号")));
    EXPECT_TRUE(audited.contains(u("S-01")));
    EXPECT_FALSE(audited.contains(u("8")));
    EXPECT_TRUE(audited.contains(u("17")));

    // The launcher's filter may test the goods and the warehouse by name.
    shop.dialogs.answers << IDNO;
    // SelfDef is still Y, so the question comes again and takes the No queued above. Only G2 in 门店
    // meets both name tests, with 6 - 1 = 5.
    const QStringList named =
        shop.print({}, u(" and a.ComUnit_ID = '1' and b.Material_Name like '一个%' and f.StorePos_Name = '门店' ")).pageTexts(0);
    EXPECT_TRUE(named.contains(u("G2")));
    EXPECT_FALSE(named.contains(u("G1")));
    EXPECT_TRUE(named.contains(u("5")));
}

TEST(StockList, NothingToListAndTheMissingRight) {
    StockShop shop;
    shop.stock(3, 1, "2");   // another unit's stock
    // Calls the routine directly, as a message is expected here instead of a preview.
    shop.printList();
    EXPECT_EQ(shop.dialogs.texts(), QStringList{u("没有满足条件的记录！")});

    // Gives unit 1 rows to list, so the next message cannot come from an empty result.
    shop.stock(3);
    CurOperator.OperatorID = "U01";
    CurOperator.GroupID = "G9";
    shop.printList();
    EXPECT_EQ(shop.dialogs.texts().last(), u("权限不够，请与超级管理员联系！"));
}

TEST(StockList, PastTwoThousandPagesEveryRowCountsIntoTheTotal) {
    StockShop shop;
    const int n = 40000;
    shop.stock(n);
    const TPageStore pages = shop.print();
    // Rounds up: 40000 rows take 2353 pages with one blank line on the last. The total below is
    // 40000 * 40003 / 2 = 800060000.
    ASSERT_EQ(pages.pageCount(), (n + 16) / 17);
    EXPECT_TRUE(pages.pageTexts(pages.pageCount() - 1).contains(FormatQty(double(n) * (n + 3) / 2)));
}

TEST(StockList, TheStockQuerysButtonListsTheUnitsStock) {
    StockShop shop;
    shop.stock(20);
    shop.stock(5, 1, "2");
    TQryHaveNum_F query;
    TPageStore pages;
    // Set before the click, which is what opens the preview.
    WhenShown<TPreview_F>([&](TPreview_F* p) { pages = p->pages; });
    QTest::mouseClick(query.btnPrintNum, Qt::LeftButton);
    ASSERT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(detailRows(pages), 34) << "20 lines of the unit, 14 blank";
    EXPECT_TRUE(pages.pageTexts(0).contains(u("制表日期：2024-05-20")));
}

TEST(StockList, PrintedFromThePreviewToAPdf) {
    StockShop shop;
    DesktopRecorder desktop;
    shop.stock(35);
    shop.print([](TPreview_F* p) {
        FailureShot(p, QStringLiteral("stockrep_stock_list_preview"));
        QTest::keyClick(p, Qt::Key_F4);
    });
    // Stops here if nothing was opened, since the checks below read the first recorded file.
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(PdfPages(desktop.opened.first()), 3);
    const QString text = PdfText(desktop.opened.first());
    // This searches one long string for parts of it. The expected texts differ from the preview's:
    // a half-width colon, and no spaces in 合计 or the page count.
    for (const char* t : {"库存数量表", "单位名称:总店", "合计", "/共3页", "G00035"}) EXPECT_TRUE(text.contains(u(t))) << t;
}
