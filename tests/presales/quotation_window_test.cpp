// The quotation window driven by keys on a fresh embedded database: numbered saves, the
// refusals before anything is written, modify and browse of a saved quotation.
#include "presales/quotation_window.h"
#include "presales/contract_window.h"

#include "common/button_edit.h"
#include "common/value_format.h"
#include "core/company_infor.h"
#include "presales/presale_papers.h"
#include "tests/presales/presale_shop.h"
#include "tests/support/global_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>

namespace {
class QuotationWindow : public PresaleShop {
protected:
    TOutPrice_F* open() { return PresaleShop::open<TOutPrice_F>(); }
    QStringList saved() {
        return QueryRows("select Price_No,RowNo,Material_ID,Price_Num,Retail_Price,Out_Agio,UnitPrice,Sum_Amt,Price_State,"
                         "Client_ID2,oBizType_ID,Price_Name from aOutPrice order by Price_No,RowNo");
    }
};
}  // namespace

// Goods picked with F2 take the retail price, the header's discount and the unit price from
// both; the save numbers the quotation by the unit's format, writes the total onto row 1 and
// starts the next quotation for the same client.
TEST_F(QuotationWindow, ThreeRowsSaveUnderTheUnitsNumberAndTheNextStarts) {
    TOutPrice_F* w = open();
    EXPECT_EQ(w->eInDent_No->text(), "240300001");
    addRow(1, "01020007", "2");
    addRow(2, "01020008", "3");
    addRow(3, "01020009", "1");
    EXPECT_EQ(at(iRetail_Price, 2), "8.35");
    EXPECT_EQ(at(iOut_Agio, 2), "1.0");
    EXPECT_EQ(at(iUnitPrice, 2), "8.35");
    EXPECT_EQ(at(iAmt, 1), "31.60") << "an amount shows as amounts do";
    EXPECT_EQ(at(iAmt, 3), "4.00");
    EXPECT_EQ(w->eSum_Amt->text(), "60.65");
    EXPECT_EQ(w->eNumSum->text(), "6");
    Screenshot(w, "quotation");
    save();
    EXPECT_EQ(saved(), QStringList({"240300001|1|01020007|2|15.8|1|15.8|60.65|I|c001|2|张三",
                                    "240300001|2|01020008|3|8.35|1|8.35|0|I|c001|2|张三",
                                    "240300001|3|01020009|1|4|1|4|0|I|c001|2|张三"}));
    EXPECT_EQ(w->ActionCode, 'A');
    EXPECT_EQ(w->eInDent_No->text(), "240300002");
    EXPECT_EQ(w->eClient_ID2->text(), "c001");
    EXPECT_EQ(at(iID, 1), "");
}

// A discount is typed over the cell the cursor arrives on; cleared, it stays empty until typed
// again (the default comes with the goods only). The save keeps 0.85 and 0.9. A doubled goods
// item leaves the cursor on the later row's code.
TEST_F(QuotationWindow, DiscountsAreTypedOverTheCell) {
    TOutPrice_F* w = open();
    addRow(1, "01020007", "2");
    addRow(2, "01020008", "3");
    EXPECT_EQ(at(iOut_Agio, 1), "1.0");
    go(iOut_Agio, 1);
    type("0.85");
    EXPECT_EQ(at(iOut_Agio, 1), "0.85");
    EXPECT_EQ(at(iUnitPrice, 1), FormatAmt(15.8 * 0.85));
    go(iOut_Agio, 2);
    for (int i = 0; i < 3; ++i) QTest::keyClick(w->StringGrid1, Qt::Key_Backspace);
    EXPECT_EQ(at(iOut_Agio, 2), "") << "a cleared discount is not refilled at once";
    type("0.9", false);
    EXPECT_EQ(at(iOut_Agio, 2), "0.9");
    QTest::keyClick(w->StringGrid1, Qt::Key_Delete);
    EXPECT_EQ(at(iOut_Agio, 2), "");
    type("0.9");
    save();
    EXPECT_EQ(QueryRows("select RowNo,Out_Agio,UnitPrice from aOutPrice order by RowNo"),
              QStringList({"1|0.85|" + FormatAmt(15.8 * 0.85).remove(QRegularExpression("0+$")), "2|0.9|" +
                           FormatAmt(8.35 * 0.9).remove(QRegularExpression("0+$"))}));

    TOutPrice_F* again = open();
    addRow(1, "01020007", "1");
    addRow(2, "01020008", "1");
    addRow(3, "01020007", "2");
    save();
    EXPECT_TRUE(Messages().join('|').contains("第1行和3行的药品重复"));
    EXPECT_EQ(again->StringGrid1->Row(), 3);
    EXPECT_EQ(again->StringGrid1->Col(), again->col(iID));
    again->btnOK->setEnabled(false);   // closed without the question
}

// A discount cleared with BackSpace and left empty, however it is left (an arrow key, Tab, Enter,
// a click on another cell, even one that cannot be entered) or by F5 in the cell, takes
// the header's discount again, and the unit price and the amount follow it: the quotation and
// the contract store the rows as priced, never as free ones.
TEST_F(QuotationWindow, AClearedDiscountLeftEmptyTakesTheHeadersDiscount) {
    SysPara.CacuAgio = QStringLiteral("N");
    SysPara.HideOutStockWarn = QStringLiteral("Y");
    const struct {
        PresaleKind kind;
        std::function<TPresaleDocWindow*()> open;
    } windows[] = {{PresaleKind::Price, [this] { return PresaleShop::open<TOutPrice_F>(); }},
                   {PresaleKind::Pact, [this] { return PresaleShop::open<TaPact_F>(); }}};
    for (const auto& k : windows) {
        const PresaleTable& t = TableOf(k.kind);
        SCOPED_TRACE(t.table.toStdString());
        TPresaleDocWindow* w = k.open();
        addRow(1, "01020007", "2");
        addRow(2, "01020009", "3");
        w->eTotalOut_Agio->setText(QStringLiteral("0.9"));
        const auto clearDiscount = [&](int row) {
            go(iOut_Agio, row);
            for (int i = 0; i < 3; ++i) QTest::keyClick(w->StringGrid1, Qt::Key_Backspace);
            ASSERT_EQ(at(iOut_Agio, row), "");
        };
        const struct {
            const char* way;
            std::function<void()> leave;
        } ways[] = {
            {"down", [&] { QTest::keyClick(w->StringGrid1, Qt::Key_Down); }},
            {"tab", [&] { QTest::keyClick(w->StringGrid1, Qt::Key_Tab); }},
            {"enter", [&] { QTest::keyClick(w->StringGrid1, Qt::Key_Return); }},
            {"click on the name", [&] {
                 const QModelIndex name = w->StringGrid1->model()->index(0, w->col(iName) - 1);
                 QTest::mouseClick(w->StringGrid1->viewport(), Qt::LeftButton, {}, w->StringGrid1->visualRect(name).center());
             }},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.way);
            clearDiscount(1);
            ASSERT_EQ(w->eSum_Amt->text(), "12.00");
            way.leave();
            EXPECT_EQ(at(iOut_Agio, 1), "0.9");
            EXPECT_EQ(at(iUnitPrice, 1), "14.22");
            EXPECT_EQ(w->eSum_Amt->text(), "40.44");
        }
        clearDiscount(2);
        save();
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
        EXPECT_EQ(QueryRows("select RowNo,Out_Agio,UnitPrice,Sum_Amt from " + t.table + " order by RowNo"),
                  QStringList({"1|0.9|14.22|39.24", "2|0.9|3.6|0"}));
    }
}

// Each refusal names its fault and saves nothing; the window keeps what was typed.
TEST_F(QuotationWindow, RefusalsNameTheFaultAndSaveNothing) {
    struct Case {
        const char* name;
        std::function<void(TOutPrice_F*)> typeIn;
        QString message;
    };
    const QList<Case> cases{
        {"the same goods twice",
         [this](TOutPrice_F*) {
             addRow(1, "01020007", "1");
             addRow(2, "01020008", "1");
             addRow(3, "01020007", "2");
         },
         "第1行和3行的药品重复，\r\n均为板蓝根颗粒盒，请手工合并为一行"},
        {"a discount of 0",
         [this](TOutPrice_F*) {
             addRow(1, "01020007", "1");
             go(iOut_Agio, 1);
             type("0");   // the first key replaces the cell
         },
         "折扣值必须>0！示例：0.88表示打八八折。"},
        {"a quantity beyond the limit",
         [this](TOutPrice_F*) { addRow(1, "01020007", "100000000000000"); },
         "数字越界，数字不能大于9999999999999"},
        {"a client of another type",
         [this](TOutPrice_F* w) {
             addRow(1, "01020007", "1");
             w->eClient_ID2->setText(QStringLiteral("s001"));
         },
         "客户输入错误或者与客户类别不匹配！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.dialogs.shown.clear();
        TOutPrice_F* w = open();
        c.typeIn(w);
        save();
        EXPECT_TRUE(Messages().contains(c.message)) << Messages().join(" / ").toStdString();
        EXPECT_EQ(value("select count(*) from aOutPrice"), "0");
        EXPECT_EQ(w->ActionCode, 'A');
        EXPECT_FALSE(at(iID, 1).isEmpty());
        w->btnOK->setEnabled(false);   // closed without the question
    }
}

// A saved row cannot leave a modified quotation but keeps a quantity of 0; a new row follows
// the largest line number, and the total moves onto line 1.  Browsing enters no cell.
TEST_F(QuotationWindow, ModifyKeepsEveryRowAndBrowseEntersNoCell) {
    open();
    addRow(1, "01020007", "2");
    addRow(2, "01020008", "3");
    save();
    w_.reset();

    auto* w = new TOutPrice_F;
    w_.reset(w);
    ASSERT_TRUE(w->LoadPresale('E', "240300001"));
    w->show();
    EXPECT_EQ(w->windowTitle(), "修改报价单");
    EXPECT_EQ(at(iNum, 2), "3");
    go(iNum, 2);
    QTest::keyClick(w->StringGrid1, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_TRUE(Messages().contains("已保存过，不能删除！（如需删除，可将其数量改为0）"));
    clearCell();
    type("0");
    addRow(3, "01020009", "5");
    save();
    EXPECT_FALSE(w->isVisible()) << "a modify save closes the window";
    EXPECT_EQ(saved(), QStringList({"240300001|1|01020007|2|15.8|1|15.8|51.6|I|c001|2|张三",
                                    "240300001|2|01020008|0|8.35|1|8.35|0|I|c001|2|张三",
                                    "240300001|3|01020009|5|4|1|4|0|I|c001|2|张三"}));

    auto* b = new TOutPrice_F;
    w_.reset(b);
    ASSERT_TRUE(b->LoadPresale('0', "240300001"));
    b->show();
    EXPECT_EQ(b->windowTitle(), "浏览报价单");
    EXPECT_TRUE(b->btnOK->isHidden());
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < b->StringGrid1->ColCount(); ++c) EXPECT_FALSE(b->CanSelectCell(c, r)) << c << "," << r;
}

// Deleting a quotation, a contract or a reservation a sale took is refused where it is deleted.
TEST_F(QuotationWindow, DeletingADocumentASaleTookIsRefused) {
    for (PresaleKind kind : {PresaleKind::Price, PresaleKind::Pact, PresaleKind::Hold}) {
        const PresaleTable& t = TableOf(kind);
        exec("insert into " + t.table + "(ComUnit_ID,List_No," + t.number + ",RowNo,Material_ID) values(?,1,'D1',1,'01020007')", {kUnit});
        exec("insert into " + t.table + "(ComUnit_ID,List_No," + t.number + ",RowNo,Material_ID) values(?,2,'D2',1,'01020007')", {kUnit});
        exec("insert into aOutMemo(ComUnit_ID,Order_ID,OutBase_No,RowNo,Material_ID," + t.number + ") values(?,?,?,1,'01020007','D1')",
             {kUnit, int(kind) + 1, "X" + t.number});
        try {
            DeletePresale(MainDatabase(), kind, kUnit, "D1");
            ADD_FAILURE() << "deleted";
        } catch (const PresaleRefused& e) {
            EXPECT_EQ(e.message, PresaleUsedMessage(kind));
        }
        DeletePresale(MainDatabase(), kind, kUnit, "D2");
        EXPECT_EQ(QueryRows("select " + t.number + " from " + t.table), QStringList{"D1"});
    }
    EXPECT_EQ(PresaleUsedMessage(PresaleKind::Pact), "此合同已被出库表使用，不能删除！");
    EXPECT_EQ(PresaleUsedMessage(PresaleKind::Price), "此报价单已被出库表使用，不能删除！");
}

// The SQL Server batch numbers inside itself, quotes what was typed and keeps a quote in a
// remark literally.
TEST_F(QuotationWindow, SqlServerBatchNumbersInsideAndQuotesTypedText) {
    TPresaleHead h;
    h.unit = kUnit;
    h.date = QDate(2024, 3, 5);
    h.client = QStringLiteral("c001");
    h.remark = QStringLiteral("甲'乙");
    h.amount = 31.6;
    TPresaleLine l;
    l.goods = QStringLiteral("01020007");
    l.num = 2;
    l.retailPrice = l.unitPrice = 15.8;
    l.agio = 1;
    SqlServerMode sqlServer;
    const QString created = NewPresaleMsText(h, {l});
    EXPECT_TRUE(created.contains("@NewNo")) << created.toStdString();
    EXPECT_TRUE(created.contains("'甲''乙'"));
    EXPECT_TRUE(created.contains(",'2','15.8','1','15.8',"));
    EXPECT_TRUE(created.endsWith(" select @NewNo "));
    h.no = QStringLiteral("240300001");
    l.listNo = QStringLiteral("7");
    const QString modified = ModifiedPresaleMsText(h, {l});
    EXPECT_TRUE(modified.contains("where List_No = '7' and ComUnit_ID='1'"));
    EXPECT_TRUE(modified.contains("update aOutPrice set Sum_Amt='31.6' where RowNo=1  and ComUnit_ID='1' and Price_No='240300001'"));
    EXPECT_FALSE(modified.contains("declare")) << "no row inserted, nothing to number";
}

// A setting that hides a header field hides its caption with it: no caption stands alone.
TEST_F(QuotationWindow, HiddenHeaderFieldsTakeTheirCaptionsAlong) {
    const auto visibleCaptions = [](QWidget* w) {
        QStringList shown;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w)) shown << l->text();
        return shown;
    };
    SysPara.ViewBizType = QStringLiteral("");
    SysPara.HideClient = QStringLiteral("Y");
    TOutPrice_F* w = open();
    EXPECT_FALSE(visibleCaptions(w).contains(QStringLiteral("业务类型")));
    EXPECT_FALSE(visibleCaptions(w).contains(QStringLiteral("客户类别")));
    EXPECT_FALSE(w->eoBizType_ID->isVisibleTo(w));
    EXPECT_FALSE(w->eClientType_ID->isVisibleTo(w));
}
