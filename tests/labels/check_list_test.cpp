// The stock-check list of a check written straight into aCheck, from the check query's
// 打印盘点单; the pages read back from the preview.
#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/engine/page_store.h"
#include "printing/bill_frame.h"
#include "printing/preview.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "tests/support/failure_shots.h"
#include "tests/support/utf8_text.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
struct CheckList : ::testing::Test {
    PrintShop shop;
    void SetUp() override {
        SysPara.GoodsTitle = u("药品");
        SqlExec(MainDatabase(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('1', 1, '一号库')");
    }
    // Check PD01 of `rows` goods: stock 10, checked 10 + 2·(i mod 3) − 2, cost 2, retail 3.
    static void check(int rows) {
        SqlTransaction tx(MainDatabase());
        for (int i = 1; i <= rows; ++i) {
            tx.Exec("insert into aMaterial (Material_ID, Material_Name, Cost_Price, Retail_Price) values (?, ?, 2, 3)", {code(i), u("药品") + code(i)});
            tx.Exec("insert into aCheck (ComUnit_ID, List_No, Chk_No, Chk_Date, StorePos_ID, Chk_Man, Remark, Row_No, Material_ID, Remain_Num, "
                    "Chk_Num, Batch_No) values ('1', ?, 'PD01', '2024-03-05', 1, '王五', '月末盘点', ?, ?, 10, ?, ?)",
                    {i, i, code(i), 10 + 2 * (i % 3) - 2, "B" + QString::number(i)});
        }
        tx.Commit();
    }
    static TPageStore print(const QString& no) {
        TPageStore pages;
        WhenShown<TPreview_F>([&](TPreview_F* p) {
            pages = p->pages;
            pages.layOutAll();
        });
        RunCommand<void(const QString&)>(QStringLiteral("PrintChkList"), no);
        QApplication::processEvents();
        return pages;
    }
};
}  // namespace

// 20 rows print 2 pages of 17 lines (3 and 14 blank ones on page 2, numbered on); the totals and
// the filled signature line close page 2, page 1's footer carries the signature captions.
TEST_F(CheckList, TwentyRowsPrintTwoPagesWithTheTotalsAtTheEnd) {
    check(20);
    const TPageStore pages = print("PD01");
    ASSERT_EQ(pages.pageCount(), 2) << shop.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(pages.pages[0].sizeMm, QSizeF(297, 210));
    EXPECT_EQ(pages.pages[0].detailRows, 17);
    EXPECT_EQ(pages.pages[1].detailRows, 17);
    EXPECT_EQ(GoodsOnPage(pages, 2), QStringList({u("药品G018"), u("药品G019"), u("药品G020")}));
    const QStringList first = pages.pageTexts(0), last = pages.pageTexts(1);
    for (const QString& t : {u("盘  点  清  单"), u("仓库：一号库"), u("盘点日期：2024-03-05"), u("盘点单号：PD01"), u("制单人："), u("经手人："), u("备注：")})
        EXPECT_TRUE(first.contains(t)) << t.toStdString();
    EXPECT_FALSE(first.contains(u("合    计")));
    EXPECT_TRUE(last.contains(u("34"))) << "blank lines go on numbering";
    double checked = 0;
    for (int i = 1; i <= 20; ++i) checked += 10 + 2 * (i % 3) - 2;
    for (const QString& t : {u("合    计"), FormatQty(200), FormatQty(checked), FormatQty(checked - 200),
                             FormatAmt((checked - 200) * 2), u("经手人：王五"), u("备注：月末盘点")})
        EXPECT_TRUE(last.contains(t)) << t.toStdString() << ": " << last.join('|').toStdString();
    EXPECT_FALSE(last.contains(u("经手人："))) << "the last page's footer leaves the line to the totals";

    // A second run (print after the preview) gives the same totals.
    const TPageStore again = print("PD01");
    EXPECT_EQ(again.pageTexts(1), last);

    QImage image(QSize(297 * 4, 210 * 4), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.drawPage(painter, 1, 4);
    painter.end();
    FailureShot(image, QStringLiteral("labels-check-list-page2"));
}

// Prices print by the stock-check parameters, "*" without the right to see them; the batch
// column only with batch listing; a check without rows prints nothing.
TEST_F(CheckList, PricesAndColumnsFollowTheParametersAndRights) {
    check(2);
    const struct {
        bool retail, cost, p1, p2, batches;
        QStringList present, absent;
    } cases[] = {
        {false, false, true, true, false, {}, {FormatAmt(3), FormatAmt(2), "*", u("批号"), "B1"}},
        {true, true, true, true, true, {FormatAmt(3), FormatAmt(2), u("批号"), "B1"}, {"*"}},
        {true, true, false, false, false, {"*"}, {FormatAmt(3)}},
    };
    for (const auto& c : cases) {
        SysPara.ChkRetailPrice = c.retail ? "Y" : "N";
        SysPara.ChkCostPrice = c.cost ? "Y" : "N";
        SysPara.ListByBatNo = c.batches ? "Y" : "N";
        CurOperator.P1 = c.p1;
        CurOperator.P2 = c.p2;
        const QStringList texts = print("PD01").pageTexts(0);
        for (const QString& t : c.present) EXPECT_TRUE(texts.contains(t)) << t.toStdString();
        for (const QString& t : c.absent) EXPECT_FALSE(texts.contains(t)) << t.toStdString();
    }
    KeepBillPages(TPageStore());
    RunCommand<void(const QString&)>(QStringLiteral("PrintChkList"), QStringLiteral("PD99"));
    EXPECT_EQ(LastBillPages().pageCount(), 0);
}
