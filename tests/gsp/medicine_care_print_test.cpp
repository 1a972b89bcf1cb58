// The care record print: the three styles' stock-quantity column and total, the wrapped style's
// twenty lines a page with its filler lines, the title with the unit's name in front, and the
// message instead of a preview for a number the unit has no lines of.
#include "common/value_format.h"
#include "gsp/medicine_care_print.h"
#include "core/fb_catalogue.h"
#include "core/schema_catalogue.h"
#include "core/sql_transaction.h"
#include "printing/preview.h"
#include "tests/common/modal_driver.h"
#include "tests/config/record_window_fixture.h"
#include "tests/gsp/page_image.h"
#include "tests/support/utf8_text.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The condition 1=1 holds for all rows. Nothing here limits the unit, so that has to come from the
// print itself.
const QString kBase = QStringLiteral(" select * from V_gMediCare where 1=1 ");

class CarePrint : public RecordWindowTest {
protected:
    // The unit's name set here is what the printed title must start with.
    CarePrint() {
        DBVarObj->CurComUnitName = u("总店");
        if (!FbCatalogue(MainDatabase()).ViewExists(QStringLiteral("V_gMediCare")))
            SqlExec(MainDatabase(), ProgramSchema(true).view(QStringLiteral("V_gMediCare"))->text);
        SqlExec(MainDatabase(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('1', 1, ?)", {u("主仓库")});
        SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name, Use_Flag) values ('G1', ?, 'Y')", {u("阿莫西林胶囊")});
        // Another unit's document under the same number.
        lines("2", "2025-003", 1, 99);
    }
    // Writes one document of count rows, numbered from 1. The remark is on the first row alone,
    // yet the print must show it in its heading. ListNo keeps counting across documents, while
    // RowNo starts again.
    void lines(const char* unit, const char* no, int count, double num = 3) {
        for (int i = 1; i <= count; ++i)
            SqlExec(MainDatabase(),
                    "insert into gMediCare (ComUnit_ID, ListNo, Care_No, Care_Date, RowNo, Material_ID, StorePos_ID, Batch_No, "
                    "Care_Num, Face_Quali, Remark) values (?, ?, ?, '2025-02-01', ?, 'G1', 1, ?, ?, ?, ?)",
                    {QLatin1String(unit), ++list, QLatin1String(no), i, QStringLiteral("B%1").arg(i), num, u("合格"),
                     i == 1 ? u("季度养护") : QString()});
    }
    // The preview is modal, so PrintMediCare does not return until it closes. The handler is
    // therefore set up first; it copies the pages, lays all of them out so that counts and texts
    // are complete, and closes the preview. If no preview appears, the result is empty.
    TPageStore print(const QString& no, int style) {
        TPageStore pages;
        WhenShown<TPreview_F>([&](TPreview_F* p) {
            pages = p->pages;
            pages.layOutAll();
            p->reject();
        });
        PrintMediCare(kBase, no, style);
        return pages;
    }
    static QStringList texts(const TPageStore& pages) {
        QStringList all;
        for (int i = 0; i < pages.pageCount(); ++i) all << pages.pageTexts(i);
        return all;
    }
    int list = 0;
};
}  // namespace

TEST_F(CarePrint, TheStylesShowTheStockQuantitiesOnlyWhereTheyAskForThem) {
    lines("1", "2025-003", 3);
    struct Case {
        int style;
        bool quantities;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
        const TPageStore pages = print(QStringLiteral("2025-003"), c.style);
        ASSERT_EQ(pages.pageCount(), 1) << c.style;
        // contains() on a string list compares whole texts, so the title and headings must match
        // completely and not just in part.
        const QStringList t = texts(pages);
        EXPECT_TRUE(t.contains(u("总店药品养护记录单"))) << c.style;
        for (const char* head : {"仓库：主仓库", "检查日期：2025-02-01", "养护单号：2025-003", "说明：季度养护"})
            EXPECT_TRUE(t.contains(u(head))) << c.style << head;
        EXPECT_EQ(t.contains(u("库存数量")), c.quantities) << c.style;
        // Three rows of 3 give a total of 9. If the other unit's row under the same number got in,
        // the total would be 108 and its own 99 would be printed.
        EXPECT_EQ(t.contains(FormatQty(9.0)), c.quantities) << c.style << " the unit's three lines of 3, not the other unit's 99";
        EXPECT_FALSE(t.contains(FormatQty(99.0))) << c.style;
        SavePageImage(pages, QStringLiteral("care_style%1").arg(c.style));
    }
}

TEST_F(CarePrint, TheWrappedStylePrintsTwentyLinesAPageAndFillsTheLastPage) {
    struct Case {
        const char* no;
        int lines;
        int pages;
    };
    // Forty lines fill two pages of twenty exactly and must not start an empty third, while one
    // line more needs it. With a quantity of 1 per line the total equals the number of lines.
    for (const Case c : {Case{"2025-040", 40, 2}, Case{"2025-041", 41, 3}}) {
        lines("1", c.no, c.lines, 1);
        const TPageStore pages = print(QLatin1String(c.no), 3);
        EXPECT_EQ(pages.pageCount(), c.pages) << c.lines;
        EXPECT_TRUE(texts(pages).contains(FormatQty(double(c.lines)))) << "the total of the quantities";
        EXPECT_TRUE(texts(pages).contains(QStringLiteral("/ 共 %1 页").arg(c.pages))) << c.lines;
    }
}

TEST_F(CarePrint, ACareRecordWithoutRowsOfTheUnitShowsAMessageInsteadOfAnEmptyPreview) {
    bool shown = false;
    // The timer fires inside the preview's own event loop if one opens, and closes it so that the
    // test cannot hang. If none opens, processEvents() below runs it while the captured flag still
    // exists.
    QTimer::singleShot(0, [&] {
        if (auto* p = qobject_cast<TPreview_F*>(QApplication::activeModalWidget())) {
            shown = true;
            p->reject();
        }
    });
    // The number exists, but only for unit 2, so this also checks that the unit is applied before
    // deciding that there is nothing to print.
    PrintMediCare(kBase, QStringLiteral("2025-003"), 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(Messages(), QStringList{u("养护单 2025-003 没有可打印的记录！")});
}
