// The documents printed straight from their windows and queries and always previewed: the price
// list of a quotation, the sales contract and the purchase order, written straight into their
// tables of a fresh shop.
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/prn_infor.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/engine/page_store.h"
#include "printing/preview.h"
#include "printing/print_services.h"
#include "purchase/order_detail_query.h"
#include "purchase/purchase_orders.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "tests/support/failure_shots.h"
#include "tests/support/utf8_text.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Holds a copy of what one preview displayed, filled by previewOf while the dialog is still open,
// so a test can check it after the dialog has closed. Page arguments count from 1 while the
// vectors count from 0; a page that was never shown makes at() throw, so tests assert the page
// count first.
struct Shown {
    int pages = 0;
    std::vector<QStringList> texts;   // each page's texts
    std::vector<int> detailRows;
    QString title;
    QSizeF size;
    // Matches a whole printed text exactly, not a part of it, so a caption and its value must be
    // passed joined as they print.
    bool has(int page, const QString& t) const { return texts.at(size_t(page - 1)).contains(t); }
    // The G in the prefix keeps out headings such as 药品购销合同 and the service line, leaving the
    // goods in the order they print.
    QStringList goods(int page) const {
        QStringList names;
        for (const QString& t : texts.at(size_t(page - 1)))
            if (t.startsWith(u("药品G"))) names << t;
        return names;
    }
};

// What the preview shows of the print `run` starts; no preview: no pages.
Shown previewOf(const std::function<void()>& run, const QString& shot = QString()) {
    // The callback is queued before run() because run() blocks in the preview's own event loop;
    // the timer fires inside that loop, copies the pages and closes the dialog, and only then does
    // run() return.
    Shown s;
    // No preview (a print refused) leaves no pages.
    QTimer::singleShot(0, [&s, shot] {
        // When no modal window is up, or it is of another type, the cast gives null and the result
        // keeps its zero pages.
        auto* p = qobject_cast<TPreview_F*>(QApplication::activeModalWidget());
        if (!p) return;
        s.pages = p->pages.pageCount();
        s.title = p->windowTitle();
        s.size = p->pages.pages.empty() ? QSizeF() : p->pages.pages[0].sizeMm;
        for (int i = 0; i < s.pages; ++i) {
            s.texts.push_back(p->pages.pageTexts(i));
            s.detailRows.push_back(p->pages.pages[size_t(i)].detailRows);
        }
        // Both ways out of the callback reject the dialog; without that the modal loop would go on
        // and the test would hang.
        if (shot.isEmpty()) return p->reject();
        FailureShot(p, shot);
        // The first pages as printed, to look at.
        for (int i = 0; i < std::min(2, s.pages); ++i) {
            // Five pixels stand for a millimetre, the same scale handed to drawPage: an A4 page of
            // 210 by 297 mm becomes 1050 by 1485 pixels.
            const QSizeF mm = p->pages.page(i)->sizeMm;
            QImage page(QSize(int(mm.width() * 5), int(mm.height() * 5)), QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            p->pages.drawPage(painter, i, 5);
            // The painter is still in scope, so it is ended by hand to finish drawing before the
            // image is used.
            painter.end();
            FailureShot(page, shot + QStringLiteral("-page%1").arg(i + 1));
        }
        p->reject();
    });
    run();
    // If run() returned without entering an event loop, the callback is still queued and holds a
    // reference to s. Running it here lets it find no preview while s is still alive.
    QApplication::processEvents();
    return s;
}

// GoogleTest builds a new fixture for each test, so every test gets its own shop. SetUp adds the
// letterhead data and the client C01, which the contract and the price list both address.
struct DirectPrints : ::testing::Test {
    PrintShop shop;
    void SetUp() override {
        SysPara.GoodsTitle = u("药品");
        // The unit and the client get different faxes, banks and account numbers, so an expected
        // text shows which party's data was printed: 4367 is the unit's account, 6222 the
        // client's.
        exec("update cComUnit set linkMan_Name='张总', Fax='010-1235', PostNo='100001', Client_Bank='建设银行', Bank_AccNo='4367', "
             "E_Mail='shop@example.com', Web_Addr='www.example.com' where ComUnit_ID='1'");
        exec("insert into aClient (ComUnit_ID, Client_ID, Client_Name, Fax, linkMan_Name, Tel, Post_Addr, PostNo, Client_Bank, Bank_AccNo) "
             "values ('1', 'C01', '仁和诊所', '010-5555', '刘院长', '010-6666', '西城区8号', '100002', '工商银行', '6222')");
    }
    static void exec(const QString& sql, const QVariantList& values = {}) { SqlExec(MainDatabase(), sql, values); }
    // Matching on Material_ID renames goods that already exist instead of failing on a duplicate.
    // The prefixes keep the three codes apart: G001 has the factory code F-G001 and the
    // self-defined code Z-G001.
    static void goods(const QString& id, const QString& name) {
        exec("update or insert into aMaterial (Material_ID, Material_Name, Material_Pattern, Factory_Code, SelfDef_No) "
             "values (?, ?, '10mg*24', ?, ?) matching (Material_ID)",
             {id, name, "F-" + id, "Z-" + id});
    }
    // Line i of a document: goods G00i, quantity 1 + i mod 3, price 10 + i.
    static double qty(int i) { return 1 + i % 3; }
    static double price(int i) { return 10 + i; }
    // Pads to three digits, so 1 gives G001 and 13 would give G013, and the codes sort as text in
    // line order.
    static QString code(int i) { return QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')); }
    // Clears all group rights first, so the operator holds exactly the one given and nothing is
    // left from an earlier case.
    static void withRights(const char* held) {
        CurOperator.OperatorID = "U01";
        CurOperator.GroupID = "G9";
        exec("delete from sGroupPower");
        exec("insert into sGroupPower (Group_ID, Function_ID) values ('G9', ?)", {QString::fromLatin1(held)});
    }
};
}  // namespace

// A contract of 13 lines, one of them a service: 12 lines on the first page and 1 with 11 blank
// lines on the second; both pages carry the totals of the printed lines, the capitals, the
// clauses and both parties; without the retail-price right no price or amount prints, and the
// next print's prices are its own.
TEST_F(DirectPrints, TheContractPagesTwelveLinesWithItsClausesAndParties) {
    // Over the 13 lines these come to a quantity of 26 and an amount of 438, the service line
    // adding 2 and 46.
    double qtyAll = 0, amtAll = 0;
    for (int i = 1; i <= 13; ++i) {
        const bool service = i == 13;
        const QString id = service ? QStringLiteral("FW01") : code(i);
        goods(id, service ? u("送货服务") : u("药品") + id);
        qtyAll += qty(i), amtAll += qty(i) * price(i);
        exec("insert into aPact (ComUnit_ID, List_No, Pact_No, RowNo, Material_ID, Pact_Num, UnitPrice, Client_ID2, Pact_Name, Pact_Date, "
             "Pact_Addr, Deliver_Date, Quali_Term, Deliver_Addr, Traffic_Fee, Settle_Term, Other_Matter, Row_Remark) "
             "values ('1', ?, 'HT01', ?, ?, ?, ?, 'C01', '药品购销合同', '2024-03-01', '北京', '2024-04-01', '符合国家药品标准', "
             "'需方仓库', 20, '月结', '无', '冷藏')",
             {i, i, id, qty(i), price(i)});
    }
    // Row 14 has quantity 0, so it adds nothing to either total. It names no client and no
    // clauses, so the expected heads have to come from the other rows.
    exec("insert into aPact (ComUnit_ID, List_No, Pact_No, RowNo, Material_ID, Pact_Num, UnitPrice) values ('1', 99, 'HT01', 14, 'G001', 0, 5)");
    const struct {
        bool p2;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p2 ? "with prices" : "without prices");
        CurOperator.P2 = c.p2;
        const Shown s = previewOf([] { PrintContract(QStringLiteral(" select * from V_aPact where 1=1 "), QStringLiteral("HT01")); },
                                  c.p2 ? QStringLiteral("presales-contract") : QString());
        ASSERT_EQ(s.pages, 2) << shop.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(s.title, u("药品购销合同"));
        EXPECT_EQ(s.size, QSizeF(210, 297));
        EXPECT_EQ(s.goods(1).size(), 12);
        EXPECT_TRUE(s.has(2, u("送货服务")));
        EXPECT_EQ(s.detailRows[1], 12) << "blank lines fill the last page";
        // Without prices the caption must stand alone: has() compares whole texts, so capitals
        // printed after it would fail the check.
        const QString capitals = u("合计人民币金额（大写）：") + (c.p2 ? AmountToCapital(amtAll) : QString());
        for (int p = 1; p <= 2; ++p) {
            for (const QString& t : {u("药品购销合同"), u("供方：总店"), u("需方：仁和诊所"), u("合同编号：HT01"), u("签订日期：2024-03-01"),
                                     u("签订地点：北京"), u("一、药品名称、规格型号、单位、单价、总金额"),
                                     u("二、质量要求、技术标准、供方对质量负责的条件和期限：符合国家药品标准"), u("三、交（提）货地点：需方仓库"),
                                     u("运费：20"), u("九、结算方式及期限：月结"), u("十三、其他约定事项：无"), u("法定代表人：张总"),
                                     u("法定代表人：刘院长"), u("传真：010-5555"), u("银行帐号： 4367"), u("银行帐号： 6222"), u("建设银行"),
                                     u("工商银行"), u("单位名称(章)："), FormatQty(qtyAll), capitals})
                EXPECT_TRUE(s.has(p, t)) << "page " << p << ": " << t.toStdString();
            EXPECT_EQ(s.has(p, FormatAmtSep(amtAll)), c.p2) << "page " << p;
        }
        EXPECT_EQ(s.has(1, FormatAmtSep(price(1))), c.p2);
        EXPECT_TRUE(s.has(1, u("2024-04-01"))) << "the delivery date of each line";
        // PrnInfor is shared between prints, so this matters most after the round without prices:
        // a flag left set would reach the next document.
        EXPECT_FALSE(PrnInfor.NonePrice) << "the contract's setting is its own";
    }
}

// A contract without lines prints its head, clauses and twelve blank lines; without the right
// nothing is previewed.
TEST_F(DirectPrints, AnEmptyContractAndTheContractRight) {
    const Shown empty = previewOf([] { PrintContract(QStringLiteral(" select * from V_aPact where 1=1 "), QStringLiteral("HT09")); });
    ASSERT_EQ(empty.pages, 1);
    EXPECT_EQ(empty.detailRows[0], 12);
    // The clause has no value here, so its text must end at the colon.
    EXPECT_TRUE(empty.has(1, u("二、质量要求、技术标准、供方对质量负责的条件和期限：")));

    const struct {
        const char* held;
        bool prints;
    } cases[] = {{"VH", true}, {"VG", false}};
    for (const auto& c : cases) {
        withRights(c.held);
        // Drops the messages of the previous case, so a refusal found below belongs to this one.
        shop.dialogs.shown.clear();
        // The empty contract was just shown to preview one page, so no pages here can only come
        // from the missing right.
        const Shown s = previewOf([] { PrintContract(QStringLiteral(" select * from V_aPact where 1=1 "), QStringLiteral("HT09")); });
        EXPECT_EQ(s.pages > 0, c.prints) << c.held;
        EXPECT_EQ(shop.dialogs.texts().contains(u("权限不够，请与超级管理员联系！")), !c.prints) << c.held;
    }
}

// The price list: the unit's title and letterhead, the client's fax and contact, the lines in
// their order, the totals with the capitals once after the last line; without the retail-price
// right the quantities print and no price, amount or capitals.
TEST_F(DirectPrints, ThePriceListIsAddressedToTheClientUnderTheLetterhead) {
    double qtyAll = 0, amtAll = 0;
    for (int i = 3; i >= 1; --i) {
        goods(code(i), u("药品") + code(i));
        qtyAll += qty(i), amtAll += qty(i) * price(i);
        exec("insert into aOutPrice (ComUnit_ID, List_No, Price_No, RowNo, Material_ID, Price_Num, UnitPrice, Client_ID2, Price_Date) "
             "values ('1', ?, 'BJ01', ?, ?, ?, ?, 'C01', '2024-03-01')",
             {i, i, code(i), qty(i), price(i)});
    }
    for (bool p2 : {true, false}) {
        CurOperator.P2 = p2;
        const Shown s = previewOf([] { PrintPriceList(QStringLiteral(" select * from V_aOutPrice where 1=1 "), QStringLiteral("BJ01")); },
                                  p2 ? QStringLiteral("presales-price-list") : QString());
        ASSERT_EQ(s.pages, 1) << shop.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(s.title, u("总店价目表"));
        EXPECT_EQ(s.goods(1), QStringList({u("药品G001"), u("药品G002"), u("药品G003")}));
        for (const QString& t : {u("总店价目表"), u("To： 010-5555"), u("  刘院长  收"), u("客户名称：仁和诊所"), u("报价日期：2024-03-01"),
                                 u("报价单号：BJ01"), u("地址：北京路8号"), u("邮编：100001"), u("电话：010-1234"), u("传真：010-1235"),
                                 u("网址： www.example.com"), u("E_Mail： shop@example.com"), u("制单人："), u("经手人："),
                                 FormatQty(qtyAll)})
            EXPECT_TRUE(s.has(1, t)) << t.toStdString() << ": " << s.texts[0].join('|').toStdString();
        EXPECT_EQ(s.has(1, FormatAmtSep(amtAll)), p2);
        EXPECT_EQ(s.has(1, u("大写合计：") + AmountToCapital(amtAll)), p2);
        // The price 12 differs from the line amounts 22, 36 and 13 and from the total 71, so only
        // the price column can supply it.
        EXPECT_EQ(s.has(1, FormatAmtSep(price(2))), p2);
    }
}

// The purchase order: the supplier, the ordering unit and the signatures; the code column by the
// unit's choice; from the detail query over the query's own rows, whatever it binds and orders.
TEST_F(DirectPrints, ThePurchaseOrderPrintsItsCodesByTheUnitsChoice) {
    exec("insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name) values ('1', 'S01', '华北医药')");
    for (int i = 1; i <= 4; ++i) {
        goods(code(i), u("药品") + code(i));
        exec("insert into aIndent (ComUnit_ID, List_No, InDent_No, RowNo, Material_ID, In_Num, Unit_Price, SupplierCom_ID, Deliver_Date, "
             "Input_Man, Handle_Man) values ('1', ?, 'DD01', ?, ?, ?, ?, 'S01', '2024-03-09', '王店长', '钱采购')",
             {i, i, code(i), qty(i), price(i)});
    }
    const struct {
        const char* choice;
        const char* caption;
        const char* firstCode;
    } cases[] = {{"1", "商品编号", "G001"}, {"2", "自设编号", "Z-G001"}, {"3", "原厂编号", "F-G001"}};
    // The same four rows print in each round; only the setting changes, and with it the caption
    // and the code of the first line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        SysPara.IndentPrnNo = QString::fromLatin1(c.choice);
        const Shown s = previewOf([] { PrintOrder(QStringLiteral(" select * from V_aIndent where 1=1 "), QStringLiteral("DD01")); },
                                  QStringLiteral("presales-order"));
        ASSERT_EQ(s.pages, 1) << shop.dialogs.texts().join('|').toStdString();
        // Width before height: the order lies across the A4 sheet, while the contract stands
        // upright.
        EXPECT_EQ(s.size, QSizeF(297, 210));
        for (const QString& t : {u("采购订单"), u("供货单位：华北医药"), u("交货日期：2024-03-09"), u("订单号：DD01"), u("制单人：王店长"),
                                 u("经手人：钱采购"), u("订货单位：总店"), u("地址：北京路8号"), u(c.caption), u(c.firstCode)})
            EXPECT_TRUE(s.has(1, t)) << t.toStdString() << ": " << s.texts[0].join('|').toStdString();
    }

    // Clears the choice left by the last round before the order is printed from the query window.
    SysPara.IndentPrnNo = QString();
    CurOperator.P1 = false;
    TInDentMemoQry_F query;
    ASSERT_TRUE(query.dxDBGrid1->Open(QStringLiteral(" select InDent_No,Material_ID,In_Num from V_aIndent where 1=1 and In_Num>=? "
                                                     "order by Material_ID desc"),
                                      {2}));
    // Runs before the click because click() does nothing on a disabled button.
    query.UpdateActions();
    const Shown s = previewOf([&query] { query.btnPrintIn->click(); });
    ASSERT_EQ(s.pages, 1) << shop.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(s.goods(1), QStringList({u("药品G001"), u("药品G002"), u("药品G004")})) << "the query's rows in line order";
    // 2 + 3 + 2 = 7: the total covers the query's rows, not the 8 pieces of the whole order.
    EXPECT_TRUE(s.has(1, FormatQty(7)));
    EXPECT_FALSE(s.has(1, FormatAmtSep(price(1)))) << "no purchase prices without the right";
}
