// The goods pickers and the history lists over a small shop, driven through their windows.
#include "common/code_picker.h"
#include "core/code_result.h"
#include "common/result_grid.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "tests/common/modal_driver.h"
#include "tests/common/picker_tables.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"
#include "common/picker_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {
// Goes into every stock and sale row as ComUnit_ID, and SetUp makes it the current unit; the two
// have to agree.
const QString kUnit = QStringLiteral("01");

// Adds one goods row. The pattern is the model that the same-model and alternative-model lists
// compare, and a use flag of "N" marks goods out of use.
void addGoods(const QString& id, const QString& name, const QString& abbr, const QString& pattern = QString(),
              const QString& useFlag = QStringLiteral("Y")) {
    InsertRow(MainDatabase(), QStringLiteral("aMaterial"),
              {{"Material_ID", id}, {"Material_Name", name}, {"M_Abbr", abbr}, {"Material_Pattern", pattern},
               {"Use_Flag", useFlag}, {"Material_BigType", "01"}, {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
}

// Last List_No given out. It is not reset between tests, so no test may count on a certain number,
// and a row inserted with a fixed number such as 900 must stay clear of it.
int gList = 0;
// A stock-in row with its remaining stock; `entered` is the operator who entered it.
void addBatch(const QString& goods, const QString& store, double in, double out, const QString& entered = QStringLiteral("张三"),
              double price = 2.5) {
    ++gList;
    // What remains of a batch is In_Num less Out_Num: 5 in and 0 out leaves 5, 3 and 3 leaves 0, 1
    // and 3 leaves -2. The document number is built from the same counter, so each batch gets its
    // own.
    InsertRow(MainDatabase(), QStringLiteral("aAuditor"),
              {{"ComUnit_ID", kUnit}, {"List_No", gList}, {"InWare_No", QStringLiteral("IN%1").arg(gList)},
               {"aOrder_ID", 1}, {"Material_ID", goods}, {"StorePos_ID", store}, {"In_Num", in}, {"Out_Num", out},
               {"Unit_Price", price}, {"Audit_State", "V"}, {"Input_Man", entered}, {"In_Date", "2024-01-05"}});
}

int gOrder = 0;
void addSale(const QString& goods, const QString& client, double num, const QString& entered = QStringLiteral("张三"),
             double price = 3) {
    // Numbers the sale in the same way as a batch, one row per document. The store is fixed at
    // "1", so a history asked for another store is not served by these rows.
    ++gOrder;
    InsertRow(MainDatabase(), QStringLiteral("aOutMemo"),
              {{"ComUnit_ID", kUnit}, {"Order_ID", gOrder}, {"OutBase_No", QStringLiteral("OUT%1").arg(gOrder)},
               {"RowNo", 1}, {"Material_ID", goods}, {"Client_ID2", client}, {"PerOut_Num", num},
               {"Out_UnitPrice", price}, {"OStorePos_ID", "1"}, {"Input_Man", entered},
               {"PerOut_Date", "2024-02-01"}, {"oBillType_ID", 1}});
}

// Reads a field of every row in list order, whether or not its column is shown. Callers sort the
// result where the order is not what they test.
QStringList column(TPopCode_F* f, const char* field) {
    TResultModel* m = f->DBGrid_Code->Model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->RawText(r, m->FieldIndex(QLatin1String(field)));
    return out;
}
// Captions of the visible columns from left to right; the tests on rights use them to see whether
// a price column is offered.
QStringList shownCaptions(TPopCode_F* f) {
    QStringList out;
    for (int c : f->DBGrid_Code->VisibleColumnsInOrder()) out << f->DBGrid_Code->Model()->Caption(c);
    return out;
}

// Each test arms WhenShown first and then calls the function that opens the window. The callback
// runs while that call is still in progress and fills local variables by reference, so the results
// can be checked as soon as the call returns.
class GoodsPickersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These globals outlive a single test, so they are set afresh before any rows go in;
        // rights such as P1, P2 and VT return to their defaults here.
        CurOperator = TsOperator{};
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        CurOperator.OperatorName = QStringLiteral("张三");
        CodeResult.Clear();
        SysPara = TSysPara{};
        SysPara.DigitNumOfNum = QStringLiteral("2");
        DBVarObj->CurComUnitID = kUnit;
        DBVarObj->OutBillKind = 'N';
        SysPara.GoodsTitle = QStringLiteral("药品");
        addGoods(QStringLiteral("01010001"), QStringLiteral("阿莫西林胶囊"), QStringLiteral("AMXLJN"), QStringLiteral("0.25g"));
        addGoods(QStringLiteral("01010002"), QStringLiteral("维C'%泡腾片"), QStringLiteral("WCPTP"), QStringLiteral("A"));
        // Out of use but with 4 in stock, so its absence from a list is due to the flag and not to
        // the stock.
        addGoods(QStringLiteral("01010003"), QStringLiteral("停用药"), QStringLiteral("TYY"), QString(), QStringLiteral("N"));
        // Customer rebate, an entry with 9 in stock that the tests expect in mode 'K' but not in
        // modes 'A', 'I' or 'M'.
        addGoods(QStringLiteral("01010004"), QStringLiteral("客户返利"), QStringLiteral("KHFL"));
        addGoods(QStringLiteral("01010005"), QStringLiteral("维C片"), QStringLiteral("WCP"), QStringLiteral("B"));
        // Remaining stock by goods and store: 01010001 has 5 in store 1 and 0 in store 2, 01010002
        // has -2, 01010003 has 4, 01010004 has 9 and 01010005 has 2. The expected lists below
        // follow from these figures, so a change here shifts them.
        addBatch(QStringLiteral("01010001"), QStringLiteral("1"), 5, 0);
        addBatch(QStringLiteral("01010001"), QStringLiteral("2"), 3, 3);
        addBatch(QStringLiteral("01010002"), QStringLiteral("1"), 1, 3);
        addBatch(QStringLiteral("01010003"), QStringLiteral("1"), 4, 0);
        addBatch(QStringLiteral("01010004"), QStringLiteral("1"), 9, 0);
        addBatch(QStringLiteral("01010005"), QStringLiteral("1"), 2, 0);
    }
    void TearDown() override {
        // Both are process-wide and changed by tests of this class, so they are put back for
        // whatever runs next.
        DBVarObj->OutBillKind = 'N';
        SysPara = TSysPara{};
    }
    // As a member it is constructed before SetUp, which already needs the database for its rows.
    // Its dialogs keep the messages that appeared, so an empty list means the code under test had
    // nothing to say.
    TestDatabase t;
};
}  // namespace

TEST_F(GoodsPickersTest, StockModesListGoodsAndStoresByStock) {
    // With bill kind 'N' and no permission, modes 'A' and 'K' list only stock above zero. Bill
    // kind 'Y' for 'A', or PermitOut "Y" for 'K', also lets in 01010001/2 with 0 and 01010002/1
    // with -2. Mode 'I' lists those without either setting. The goods out of use appear in no
    // case.
    const struct {
        char mode;
        char billKind;
        const char* permitOut;
        QStringList rows;   // goods/store
    } cases[] = {
        {'A', 'N', "N", {"01010001/1", "01010005/1"}},
        {'A', 'Y', "N", {"01010001/1", "01010001/2", "01010002/1", "01010005/1"}},
        {'K', 'N', "N", {"01010001/1", "01010004/1", "01010005/1"}},
        {'K', 'N', "Y", {"01010001/1", "01010001/2", "01010002/1", "01010004/1", "01010005/1"}},
        {'I', 'N', "N", {"01010001/1", "01010001/2", "01010002/1", "01010005/1"}},
    };
    for (const auto& c : cases) {
        DBVarObj->OutBillKind = c.billKind;
        SysPara.PermitOut = QString::fromLatin1(c.permitOut);
        QStringList rows;
        WhenShown<TPopCode_F>([&rows](TPopCode_F* f) {
            // Both lists come from the same rows in the same order, so equal positions belong
            // together.
            const QStringList ids = column(f, "Material_ID"), stores = column(f, "StorePos_ID");
            for (int i = 0; i < ids.size(); ++i) rows << ids[i] + '/' + stores[i];
        });
        PickMaterial(QString(), QString(), c.mode);
        EXPECT_TRUE(t.dialogs.shown.isEmpty()) << t.dialogs.texts().join('|').toStdString();
        // The expected rows are written in sorted order; the order of the window plays no part
        // here.
        rows.sort();
        EXPECT_EQ(rows, c.rows) << c.mode << c.billKind << c.permitOut;
    }
}

TEST_F(GoodsPickersTest, AllGoodsModeLeavesOutUnusedGoodsWhichTheBatchPickerLists) {
    QStringList all, batches;
    WhenShown<TPopCode_F>([&all](TPopCode_F* f) { all = column(f, "Material_ID"); });
    // The second argument is a piece of SQL added to the picker's own conditions, which is why it
    // begins with " and ".
    PickMaterial(QString(), QStringLiteral(" and Material_ID like '0101%' "), 'M');
    EXPECT_EQ(all, (QStringList{"01010001", "01010002", "01010005"}));
    WhenShown<TPopCode_F>([&batches](TPopCode_F* f) { batches = column(f, "Material_ID"); });
    PickMaterialBatch(QString(), QString());
    // The batch picker still offers goods out of use while they have stock, but leaves out the
    // customer rebate just as the goods list does.
    EXPECT_TRUE(batches.contains(QStringLiteral("01010003")));
    EXPECT_FALSE(batches.contains(QStringLiteral("01010004")));
}

TEST_F(GoodsPickersTest, FirstThirtyOnlyWhenAsked) {
    QList<QVariantList> rows;
    // Gives IDs 02010000 to 02010039, padded to four digits and clear of the 0101 goods of SetUp.
    for (int i = 0; i < 40; ++i)
        rows << QVariantList{QStringLiteral("0201%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("批量%1").arg(i), "PL", "Y"};
    InsertRows(QStringLiteral("aMaterial"), QStringLiteral("Material_ID,Material_Name,M_Abbr,Use_Flag"), rows);
    // Without the limit 43 rows match: the 40 added here plus 01010001, 01010002 and 01010005.
    // With it the list stops at 30.
    for (const auto& [prior, count] : {std::pair{"Y", 30}, std::pair{"N", 43}}) {
        SysPara.Prior30 = QString::fromLatin1(prior);
        int shown = 0;
        WhenShown<TPopCode_F>([&shown](TPopCode_F* f) { shown = f->DBGrid_Code->RecordCount(); });
        PickMaterial(QString(), QStringLiteral(" and Material_ID like '0%' "), 'M');
        EXPECT_EQ(shown, count) << prior;
    }
}

TEST_F(GoodsPickersTest, TypedFullNameOpensOnTheAbbreviationAndTheRowComesBack) {
    // The typed name is replaced by its abbreviation, which matches a single row, and Return takes
    // that row. The name holds a quote and a percent sign, so the lookup must treat both as plain
    // characters.
    WhenShown<TPopCode_F>([](TPopCode_F* f) {
        EXPECT_EQ(f->Edit_Code->text(), QStringLiteral("WCPTP"));
        EXPECT_EQ(f->DBGrid_Code->RecordCount(), 1);
        QTest::keyClick(f->Edit_Code, Qt::Key_Return);
    });
    PickMaterial(QStringLiteral("维C'%泡腾片"), QString(), 'M');
    // SetUp cleared CodeResult, so these values can only come from the row just taken.
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Material_ID")), QStringLiteral("01010002"));
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Material_Name")), QStringLiteral("维C'%泡腾片"));
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Material_Pattern")), QStringLiteral("A"));
}

TEST_F(GoodsPickersTest, SamePatternStockFiltersOnEveryListedModelButNeverTheItem) {
    QStringList ids;
    WhenShown<TPopCode_F>([&ids](TPopCode_F* f) { ids = column(f, "Material_ID"); });
    // The list is split at the commas and empty pieces are skipped, or they could match goods
    // without a model. "A" leads back to 01010002 itself, which is left out, so "B" with 01010005
    // remains.
    ShowSamePatternStock(QStringLiteral("01010002"), QStringLiteral("A,,B,"));
    EXPECT_EQ(ids, QStringList{"01010005"});   // model A is the item itself
    // Nothing but commas means no model at all: the user gets a message instead of a list.
    ShowSamePatternStock(QStringLiteral("01010002"), QStringLiteral(",,"));
    EXPECT_EQ(t.dialogs.texts(), QStringList{"当前记录的可替代型号不能为空"});
}

namespace {
// Makes the first row with this goods ID the current one, as the function keys act on the current
// row. A missing ID fails the test but ends only this helper; the calling callback carries on.
void selectGoods(TPopCode_F* f, const char* id) {
    const int row = column(f, "Material_ID").indexOf(QLatin1String(id));
    ASSERT_GE(row, 0) << id;
    f->DBGrid_Code->setCurrentIndex(f->DBGrid_Code->Model()->index(row, 0));
}
}  // namespace

// The goods commands of the list, by their keys: F11 the other goods of the row's model, F10
// those of its alternative models, F12 the stock of every listed goods (biggest first, after
// the question for long lists), F3 the row's stock.
TEST_F(GoodsPickersTest, TheGoodsKeysListModelsAndStock) {
    addGoods(QStringLiteral("01010006"), QStringLiteral("维C片大"), QStringLiteral("WCPD"), QStringLiteral("B"));
    addBatch(QStringLiteral("01010006"), QStringLiteral("1"), 7, 0);
    // Gives 01010002 two alternative models: "B" covers 01010005 and 01010006, "0.25g" covers
    // 01010001. The trailing comma leaves an empty piece that must not count.
    ExecBound(QStringLiteral("update aMaterial set Pattern_Same='B,0.25g,' where Material_ID='01010002'"));
    QStringList sameModel, alternatives, byStock;
    bool buttonBeforeFilter = true, buttonAfterFilter = false, stockShown = false;
    QString stockTitle;
    // All keys go to one open window, so each step starts from the list that the step before it
    // left behind.
    WhenShown<TPopCode_F>([&](TPopCode_F* f) {
        selectGoods(f, "01010005");
        QTest::keyClick(f->Edit_Code, Qt::Key_F11);
        sameModel = column(f, "Material_ID");
        buttonBeforeFilter = f->btnViewRemain->isVisible();
        // F11 has narrowed the list to 01010006. Typing a letter and deleting it filters anew and
        // brings the whole list back; without that, 01010002 could not be selected for F10. It
        // also makes the stock button appear.
        QTest::keyClicks(f->Edit_Code, "W");
        QTest::keyClick(f->Edit_Code, Qt::Key_Backspace);
        buttonAfterFilter = f->btnViewRemain->isVisible();
        selectGoods(f, "01010002");
        QTest::keyClick(f->Edit_Code, Qt::Key_F10);
        alternatives = column(f, "Material_ID");
        alternatives.sort();
        QTest::keyClick(f->Edit_Code, Qt::Key_F12);
        // Not sorted, because the order is the point: 01010006 with 7, 01010001 with 5 + 0 and
        // 01010005 with 2.
        byStock = column(f, "Material_ID");
        const int stock = f->DBGrid_Code->Model()->FieldIndex(QStringLiteral("mRemain_Num"));
        stockShown = !f->DBGrid_Code->isColumnHidden(stock);
        FailureShot(f, QStringLiteral("units_goods_picker_stock"));
        // F3 opens a second picker on top of this one, so its callback has to be armed before the
        // key is pressed.
        WhenShown<TPopCode_F>([&stockTitle](TPopCode_F* h) { stockTitle = h->windowTitle(); });
        QTest::keyClick(f->Edit_Code, Qt::Key_F3);
    });
    PickMaterial(QString(), QStringLiteral(" and Material_ID like '0101%' "), 'M');
    EXPECT_EQ(sameModel, QStringList{"01010006"});
    EXPECT_FALSE(buttonBeforeFilter);
    EXPECT_TRUE(buttonAfterFilter);
    EXPECT_EQ(alternatives, (QStringList{"01010001", "01010005", "01010006"}));
    EXPECT_EQ(byStock, (QStringList{"01010006", "01010001", "01010005"}));
    EXPECT_TRUE(stockShown);
    // F12 also writes the stock it worked out to the goods table: 7 in and 0 out gives 7.
    EXPECT_EQ(SqlValue(QStringLiteral("select mRemain_Num from aMaterial where Material_ID='01010006'")).toDouble(), 7.0);
    EXPECT_TRUE(stockTitle.contains(QStringLiteral("最新库存"))) << stockTitle.toStdString();
    EXPECT_TRUE(t.dialogs.shown.isEmpty()) << t.dialogs.texts().join('|').toStdString();

    // Without alternative models F10 says so and the list stays.
    WhenShown<TPopCode_F>([](TPopCode_F* f) {
        // 01010005 was given no alternative models. The count of 4 is the full list: 01010001,
        // 01010002, 01010005 and 01010006.
        selectGoods(f, "01010005");
        QTest::keyClick(f->Edit_Code, Qt::Key_F10);
        EXPECT_EQ(f->DBGrid_Code->RecordCount(), 4);
    });
    PickMaterial(QString(), QStringLiteral(" and Material_ID like '0101%' "), 'M');
    EXPECT_EQ(t.dialogs.texts(), QStringList{"当前记录的可替代型号不能为空"});
}

// F4 in a stock-in history of a store opens the document to look at; a stock-out document's
// window is not built yet and says so.
TEST_F(GoodsPickersTest, TheSourceDocumentOfAHistoryRowOpens) {
    // The stock-out history needs a row for F4 to act on; this sale is from store 1, the store
    // asked for below.
    addSale(QStringLiteral("01010001"), QStringLiteral("C1"), 2);
    // F4 in the history opens the row's document; gives the class of the window that showed.
    const auto sourceOf = [](const std::function<void()>& showHistory) {
        QString opened;
        WhenShown<TPopCode_F>([&opened](TPopCode_F* f) {
            ASSERT_GT(f->DBGrid_Code->RecordCount(), 0);
            // Queued before the key press, because F4 does not return while the document window is
            // open. The timer then fires in that window's own event loop, notes its class and
            // closes it, which lets the key press finish.
            QTimer::singleShot(0, [&opened] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w) return;
                opened = QString::fromLatin1(w->metaObject()->className());
                w->close();
            });
            QTest::keyClick(f->DBGrid_Code, Qt::Key_F4);
        });
        showHistory();
        return opened;
    };
    EXPECT_EQ(sourceOf([] { ShowInHistory(QStringLiteral("01010001"), QStringLiteral("阿莫西林胶囊"), QStringLiteral("1")); }),
              "TInMemo_F")
        << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(sourceOf([] { ShowOutHistory(QStringLiteral("01010001"), QStringLiteral("阿莫西林胶囊"), QStringLiteral("1")); }),
              "TOutMemo_F")
        << t.dialogs.texts().join('|').toStdString();
}

TEST_F(GoodsPickersTest, PriceColumnsFollowTheRights) {
    // A third batch, so the goods now have quantities 5 and 6 in store 1 and 3 in store 2.
    addBatch(QStringLiteral("01010001"), QStringLiteral("1"), 6, 0);
    // Without P1 the price history must come in order of quantity, 3,5,6. A null order means the
    // order is not checked for that case.
    const struct {
        bool p1;
        const char* order;   // goods IDs of the rows of 历次进货价 by their quantities 5/3/6
    } cases[] = {{true, nullptr}, {false, "3,5,6"}};
    for (const auto& c : cases) {
        CurOperator.P1 = c.p1;
        QStringList captions, quantities;
        WhenShown<TPopCode_F>([&](TPopCode_F* f) {
            captions = shownCaptions(f);
            quantities = column(f, "In_Num");
            EXPECT_TRUE(f->btnOK->isVisible());   // a price may be taken back
        });
        ShowInPriceHistory(QStringLiteral("01010001"), QStringLiteral("阿莫西林胶囊"), QStringLiteral("0.25g"));
        EXPECT_EQ(captions.contains(QStringLiteral("单 价")), c.p1);
        EXPECT_EQ(captions.contains(QStringLiteral("金   额")), c.p1);
        if (c.order) {
            EXPECT_EQ(quantities.join(','), QString::fromLatin1(c.order));
        }

        WhenShown<TPopCode_F>([&](TPopCode_F* f) {
            captions = shownCaptions(f);
            // The stock-in history is only for looking at, so unlike the price history it offers
            // no OK button.
            EXPECT_FALSE(f->btnOK->isVisible());
        });
        ShowInHistory(QStringLiteral("01010001"), QStringLiteral("阿莫西林胶囊"), QStringLiteral("1"));
        EXPECT_EQ(captions.contains(QStringLiteral("单 价")), c.p1);
    }
    addSale(QStringLiteral("01010001"), QStringLiteral("C1"), 2);
    // P2 governs the selling side as P1 does the buying side. The two lists name their price
    // column differently, so each is checked by its own caption.
    for (bool p2 : {true, false}) {
        CurOperator.P2 = p2;
        QStringList captions;
        WhenShown<TPopCode_F>([&](TPopCode_F* f) { captions = shownCaptions(f); });
        ShowOutHistory(QStringLiteral("01010001"), QStringLiteral("阿莫西林胶囊"), QString());
        EXPECT_EQ(captions.contains(QStringLiteral("单 价")), p2);
        WhenShown<TPopCode_F>([&](TPopCode_F* f) { captions = shownCaptions(f); });
        ShowSalePriceHistory(QString(), QStringLiteral("01010001"), QStringLiteral("阿莫西林胶囊"), QString());
        EXPECT_EQ(captions.contains(QStringLiteral("折后单价")), p2);
    }
}

TEST_F(GoodsPickersTest, BlankGoodsIdIsRefusedAndOpensNothing) {
    // An ID of spaces counts as blank, just like an empty one. Three calls give two messages, as
    // the client history stays silent.
    ShowInHistory(QStringLiteral("  "), QString(), QString());
    ShowRemainNum(QString(), QString());
    ShowClientBuyHistory(QStringLiteral(" "), QString());   // a blank client says nothing
    EXPECT_EQ(t.dialogs.texts(), (QStringList{"请选择药品已存在的行！", "请选择药品已存在的行！"}));
}

// VT: only the rows the operator entered, also once "显示所有" dropped the store.
TEST_F(GoodsPickersTest, OwnEntriesStayAfterShowAll) {
    LogInAs(QStringLiteral("张三"), QStringLiteral("G1"), {QStringLiteral("CI"), QStringLiteral("CJ")});
    // Set after the login, so that nothing the login loads can overwrite it.
    CurOperator.VT = true;
    // The batch of 7 belongs to another operator and must not turn up, while the 8 in the same
    // store must once all stores are shown.
    addBatch(QStringLiteral("01010001"), QStringLiteral("2"), 7, 0, QStringLiteral("李四"));
    addBatch(QStringLiteral("01010001"), QStringLiteral("2"), 8, 0, QStringLiteral("张三"));
    WhenShown<TPopCode_F>([](TPopCode_F* f) {
        // Store 1 holds a single batch by this operator, the 5 from SetUp.
        EXPECT_EQ(column(f, "In_Num"), QStringList{"5"});
        ASSERT_TRUE(f->cbViewAll->isVisibleTo(f));
        f->cbViewAll->click();
        QStringList in = column(f, "In_Num");
        in.sort();
        EXPECT_EQ(in, (QStringList{"3", "5", "8"}));   // every store, still only 张三's rows
    });
    ShowInHistory(QStringLiteral("01010001"), QStringLiteral("阿莫西林胶囊"), QStringLiteral("1"));
}

TEST_F(GoodsPickersTest, QuotesInNamesAndIdsListExactlyTheirRows) {
    CurOperator.P2 = true;
    // The three sales differ in client or goods, and their quantities 1, 2 and 4 tell them apart.
    // C'1 and C1 differ only by the quote, so a quote that got lost would bring in the 2.
    addSale(QStringLiteral("01010002"), QStringLiteral("C'1"), 1);
    addSale(QStringLiteral("01010002"), QStringLiteral("C1"), 2);
    addSale(QStringLiteral("01010005"), QStringLiteral("C'1"), 4);
    QStringList nums;
    WhenShown<TPopCode_F>([&](TPopCode_F* f) { nums = column(f, "PerOut_Num"); });
    ShowSalePriceHistory(QStringLiteral("C'1"), QStringLiteral("01010002"), QStringLiteral("维C'%泡腾片"), QString());
    EXPECT_EQ(nums, QStringList{"1"});
    WhenShown<TPopCode_F>([&](TPopCode_F* f) {
        nums = column(f, "PerOut_Num");
        // As a wildcard the percent sign would match everything; taken literally it matches no
        // row. The quantities were read before it was typed.
        QTest::keyClicks(f->Edit_Code, "%");   // typed wildcards match literally
        EXPECT_EQ(f->DBGrid_Code->RecordCount(), 0);
    });
    ShowClientBuyHistory(QStringLiteral("C'1"), QStringLiteral("某'客户"));
    nums.sort();
    EXPECT_EQ(nums, (QStringList{"1", "4"}));
}

namespace {
// The cells of a field whose text is wider than their column, as "text (width of column)".
QStringList cutCells(TPopCode_F* f, const QString& field) {
    TResultGrid* g = f->DBGrid_Code;
    TResultModel* m = g->Model();
    const int c = m->FieldIndex(field);
    // Qt's item drawing keeps the focus frame margin plus one pixel free on both sides of the
    // text, so a cell needs that much more than the text itself.
    const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    QStringList cut;
    // A missing or hidden column is reported as an entry of its own; an empty result would look as
    // if everything fitted.
    if (c < 0 || g->isColumnHidden(c)) return {field + QStringLiteral(" not shown")};
    for (int r = 0; r < m->rowCount(); ++r) {
        // Measures the text as displayed, with its formatting, and not the raw value.
        const QString text = m->data(m->index(r, c)).toString();
        if (g->fontMetrics().horizontalAdvance(text) + margins > g->columnWidth(c))
            cut << QStringLiteral("%1 (%2)").arg(text).arg(g->columnWidth(c));
    }
    return cut;
}
}  // namespace

// Codes, dates and amounts show whole in a picker at its opening size, and the width the window
// has beyond its columns goes to the name column.
TEST_F(GoodsPickersTest, CodesDatesAndAmountsShowWholeAndTheNameTakesTheSpareWidth) {
    // Both rights are needed, as price columns without them are hidden and cutCells would report
    // them as not shown.
    CurOperator.P1 = CurOperator.P2 = true;
    SysPara.ViewValid_Date = QStringLiteral("Y");
    const QString id = QStringLiteral("010100012345678");
    addGoods(id, QStringLiteral("长编号的药"), QStringLiteral("CBHDY"), QStringLiteral("10ml*10支"));
    ExecBound(QStringLiteral("update aMaterial set Cost_Price=123456.78, Retail_Price=234567.89 where Material_ID=?"),
                     {id});
    // Inserted directly because addBatch sets neither a validity date nor a long document number.
    // The figures are large on purpose: 12345 times 123456.78 is 1524073949.1, so an amount needs
    // room for ten digits before the point.
    InsertRow(MainDatabase(), QStringLiteral("aAuditor"),
              {{"ComUnit_ID", kUnit}, {"List_No", 900}, {"InWare_No", "261217000123"}, {"aOrder_ID", 1}, {"Material_ID", id},
               {"StorePos_ID", "1"}, {"In_Num", 12345}, {"Out_Num", 0}, {"Unit_Price", 123456.78}, {"Audit_State", "V"},
               {"Input_Man", "张三"}, {"In_Date", "2026-12-17"}, {"Valid_Date", "2028-12-31"}});
    addSale(id, QStringLiteral("C1"), 12345, QStringLiteral("张三"), 98765.43);
    const struct {
        const char* list;
        std::function<void()> open;
        QStringList fields;
        const char* name;
        int nameWidth;   // the name column's width by the caption rules
    } cases[] = {
        {"goods", [] { PickMaterial(QString(), QString(), 'M'); }, {"Material_ID", "Cost_Price", "Retail_Price"}, "Material_Name", 113},
        {"in prices", [&] { ShowInPriceHistory(id, QStringLiteral("长编号的药"), QString()); },
         {"In_Date", "InWare_No", "In_Num", "Unit_Price", "In_Amt"}, "SupplierCom_Name", 80},
        {"stock-ins", [&] { ShowInHistory(id, QStringLiteral("长编号的药"), QStringLiteral("1")); },
         {"In_Date", "InWare_No", "Valid_Date", "In_Amt"}, "Material_Name", 136},
        {"sales", [&] { ShowOutHistory(id, QStringLiteral("长编号的药"), QString()); },
         {"PerOut_Date", "OutBase_No", "CurOut_Amt"}, "Material_Name", 136},
    };
    for (const auto& c : cases) {
        // Set inside the callback: if no window opened, the checks in there would be skipped and
        // the case would pass unnoticed.
        bool shown = false;
        WhenShown<TPopCode_F>([&](TPopCode_F* f) {
            shown = true;
            TResultGrid* g = f->DBGrid_Code;
            // An empty list has no cut cells, so it would pass the next check without proving
            // anything.
            EXPECT_GT(g->RecordCount(), 0) << c.list;
            for (const QString& field : c.fields) EXPECT_EQ(cutCells(f, field), QStringList()) << c.list << ' ' << field.toStdString();
            int columns = 0;
            for (int col : g->VisibleColumnsInOrder()) columns += g->columnWidth(col);
            EXPECT_GE(columns, g->viewport()->width()) << c.list << ": a band right of the last column";
            // Where the window is wider than its columns, the name column alone grows to fill it.
            const int name = g->Model()->FieldIndex(QLatin1String(c.name));
            const int others = columns - g->columnWidth(name);
            // For example, with a view 800 wide, other columns of 600 and a name width of 113, 713
            // is less than 800 and the name column grows to 200. With other columns of 750 the sum
            // is 863, so it stays at 113 and the columns run past the view.
            if (others + c.nameWidth < g->viewport()->width())
                EXPECT_EQ(g->columnWidth(name), g->viewport()->width() - others) << c.list;
            else
                EXPECT_EQ(g->columnWidth(name), c.nameWidth) << c.list;
        });
        c.open();
        EXPECT_TRUE(shown) << c.list;
    }
}

// 历次售价: the sale the operator takes back brings its price, discount and unit price; a list
// closed without a choice brings nothing.
TEST_F(GoodsPickersTest, ASalePriceTakenFromTheHistoryBringsItsThreePrices) {
    CurOperator.P2 = true;   // the prices are listed
    // Price 10, discount 0.9 and unit price 9 all differ, so a mix-up between the three fields
    // would show. addSale sets neither the retail price nor the discount, hence the direct insert.
    InsertRow(MainDatabase(), QStringLiteral("aOutMemo"),
              {{"ComUnit_ID", kUnit}, {"Order_ID", 900}, {"OutBase_No", QStringLiteral("OUT900")}, {"RowNo", 1},
               {"Material_ID", "01010001"}, {"Client_ID2", "C1"}, {"PerOut_Num", 2}, {"Retail_Price", 10}, {"Out_Agio", 0.9},
               {"Out_UnitPrice", 9}, {"OStorePos_ID", "1"}, {"Input_Man", "张三"}, {"PerOut_Date", "2024-02-01"}, {"oBillType_ID", 1}});
    // Opens the history on its single sale, then either confirms the row or closes the window, and
    // hands back what the caller would get.
    const auto choose = [](bool take) {
        WhenShown<TPopCode_F>([take](TPopCode_F* f) {
            const TResultModel* m = f->DBGrid_Code->Model();
            ASSERT_EQ(m->rowCount(), 1);
            // The current cell is put in the first visible column, since column 0 of the model may
            // be hidden.
            f->DBGrid_Code->setCurrentIndex(m->index(0, f->DBGrid_Code->VisibleColumnsInOrder().value(0)));
            if (take) f->btnOKClick();
            else f->close();
        });
        return ChooseSalePriceFromHistory(QStringLiteral("C1"), QStringLiteral("01010001"), QStringLiteral("阿莫西林胶囊"), QString());
    };
    const auto taken = choose(true);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->retailPrice.toDouble(), 10);
    EXPECT_EQ(taken->agio.toDouble(), 0.9);
    EXPECT_EQ(taken->unitPrice.toDouble(), 9);
    // Runs after a successful choice, so an answer left over from the first call would be noticed
    // here.
    EXPECT_FALSE(choose(false).has_value());
    EXPECT_TRUE(CodeResult.Code().isEmpty()) << "the answer is not left for the next reader";
}
