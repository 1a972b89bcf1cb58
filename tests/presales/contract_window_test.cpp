// The contract window and the contract and quotation queries, driven by keys on a fresh
// embedded database.
#include "presales/contract_window.h"
#include "core/command_registry.h"
#include "presales/contract_query.h"
#include "presales/quotation_query.h"
#include "presales/presale_papers.h"
#include "presales/quotation_window.h"

#include "common/button_edit.h"
#include "common/result_grid.h"
#include "common/screen_fit.h"
#include "printing/preview.h"
#include "tests/common/modal_driver.h"
#include "tests/presales/presale_shop.h"
#include "tests/support/global_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>

namespace {
class ContractWindow : public PresaleShop {
protected:
    TaPact_F* open() { return PresaleShop::open<TaPact_F>(); }
};
}  // namespace

// A new contract names the own unit as its supplying party, keeps its clauses on every row and
// each row's delivery date; the state follows what sales delivered when it is modified.
TEST_F(ContractWindow, ClausesStandOnEveryRowAndAModifyRecomputesTheState) {
    TaPact_F* w = open();
    EXPECT_EQ(w->eSupplier_Com->text(), kUnit);
    EXPECT_EQ(value("select SupplierCom_Name from cSupplierCom where SupplierCom_ID=?", {kUnit}), "总店");
    w->ePact_Name->setText(QStringLiteral("年度供货合同"));
    w->Clauses[6]->setText(QStringLiteral("随货附赠"));   // 备品及供应方法
    addRow(1, "01020007", "5");
    go(iDeliver_Date, 1);
    type("20240320");
    addRow(2, "01020008", "3");
    EXPECT_EQ(at(iDeliver_Date, 1), "2024-03-20");
    EXPECT_EQ(at(iOdd_Num, 2), "3");
    t.dialogs.answers << IDYES << IDYES;   // the stock is short on both rows
    Screenshot(w, "contract");
    save();
    EXPECT_EQ(QueryRows("select Pact_No,RowNo,Pact_Num,Deliver_Num,Pact_Name,Bak_Serve,SupplierCom_ID,Pact_State,Deliver_Date "
                        "from aPact order by RowNo"),
              QStringList({"240300001|1|5|0|年度供货合同|随货附赠|1|N|2024-03-20T00:00:00.000",
                           "240300001|2|3|0|年度供货合同|随货附赠|1|N|1900-01-01T00:00:00.000"}));
    // 打印合同 previews the contract just saved; a line without a delivery date prints none.
    QStringList printed;
    WhenShown<TPreview_F>([&printed](TPreview_F* p) { printed = p->pages.pageTexts(0); });
    w->btnPrint->click();
    for (const char* text : {"年度供货合同", "合同编号：240300001", "八、随机备品、备件工具数量及供应方法：随货附赠", "2024-03-20"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text << ": " << printed.join('|').toStdString();
    EXPECT_FALSE(printed.contains("1900-01-01"));

    // A sale delivered both rows exactly; the modify of a clause keeps that state.
    exec("update aPact set Deliver_Num=Pact_Num");
    exec("insert into aOutMemo(ComUnit_ID,Order_ID,OutBase_No,RowNo,Material_ID,Pact_No) values(?,1,'XS1',1,'01020007','240300001')", {kUnit});
    auto* m = new TaPact_F;
    w_.reset(m);
    ASSERT_TRUE(m->LoadPresale('E', "240300001"));
    m->show();
    EXPECT_EQ(at(iDelivered, 1), "5");
    EXPECT_EQ(m->eOdd_Sum->text(), "0");
    m->Clauses[6]->setText(QStringLiteral("不附备品"));
    t.dialogs.answers << IDYES << IDYES;
    save();
    EXPECT_EQ(QueryRows("select distinct Bak_Serve,Pact_State from aPact"), QStringList{"不附备品|E"});
}

// A delivery date that is no date is refused where it is typed and at the save.
TEST_F(ContractWindow, ADeliveryDateThatIsNoDateIsRefused) {
    open();
    addRow(1, "01020007", "1");
    go(iDeliver_Date, 1);
    type("20241320");
    EXPECT_TRUE(Messages().contains(MVars->DateErrorMsg));
    t.dialogs.answers << IDYES;
    save();
    EXPECT_EQ(value("select count(*) from aPact"), "0");
}

// Numbered by the client's contract prefix: a client without one is taken back with the
// information that says what to do; with one the number is the prefix, the year and a counter
// of four, in the save too; the SQL Server batch numbers the same way inside itself.
TEST_F(ContractWindow, AClientsContractPrefixNumbersTheContract) {
    SysPara.PactFmtClient = QStringLiteral("Y");
    TaPact_F* w = open();
    EXPECT_TRUE(Messages().contains("请先设置该客户（需方）的合同前缀！\r\n操作提示：修改该客户，填写合同前缀！"))
        << Messages().join(" / ").toStdString();
    EXPECT_EQ(w->eClient_ID2->text(), "");
    EXPECT_EQ(w->eInDent_No->text(), "");
    exec("update aClient set Pact_Prefix='HT' where Client_ID='c001'");
    t.dialogs.shown.clear();
    w->eClient_ID2->setText(QStringLiteral("c00"));
    EXPECT_TRUE(Messages().isEmpty()) << "a code not yet complete is no client without a prefix";
    w->eClient_ID2->setText(QStringLiteral("c001"));
    EXPECT_EQ(w->eInDent_No->text(), "HT240001");
    addRow(1, "01020007", "1");
    t.dialogs.answers << IDYES;   // short of stock
    save();
    EXPECT_EQ(QueryRows("select Pact_No from aPact"), QStringList{"HT240001"});

    TPresaleHead h;
    h.kind = PresaleKind::Pact;
    h.unit = kUnit;
    h.date = QDate(2024, 3, 5);
    h.client = QStringLiteral("c001");
    h.pactPrefix = QStringLiteral("H'T");
    TPresaleLine l;
    l.goods = QStringLiteral("01020007");
    l.num = 1;
    SqlServerMode sqlServer;
    const QString batch = NewPresaleMsText(h, {l});
    for (const char* text : {"declare @NewNo varchar(9) select @NewNo=max(right(Pact_No,4))+1 from aPact with(UPDLOCK,HOLDLOCK) "
                             "where Pact_No like 'H''T24%' escape '\\' and ComUnit_ID = '1'",
                             " if (@NewNo is NULL) select @NewNo='H''T'+'24'+'0001' ",
                             "select @NewNo='H''T'+'24'+REPLICATE(0,4-len(@NewNo))+convert(varchar,@NewNo) end "})
        EXPECT_TRUE(batch.contains(QString::fromUtf8(text))) << text << "\n" << batch.toStdString();
    EXPECT_TRUE(batch.endsWith(" select @NewNo "));
    EXPECT_EQ(batch.count("select @NewNo "), 1) << "the number is selected once, at the end";
}

namespace {
class QuotationQuery : public PresaleShop {};
}  // namespace

// The query lists the unit's quotations by their first row; a sold one may be browsed but not
// modified, deleted or brought back, an unsold one is deleted with all its rows.
TEST_F(QuotationQuery, TheStateDecidesWhatTheFocusedQuotationAllows) {
    for (auto [list, no, row, state] : {std::tuple{1, "BJ1", 1, "E"}, {2, "BJ1", 2, "E"}, {3, "BJ2", 1, "I"}, {4, "BJ2", 2, "I"}})
        exec("insert into aOutPrice(ComUnit_ID,List_No,Price_No,Price_Date,RowNo,Material_ID,Price_Num,UnitPrice,Sum_Amt,"
             "Price_State,ClientType_ID,Client_ID2,Input_Man) values(?,?,?,'2024-03-05',?,'01020007',2,15.8,31.6,?,'01','c001','张三')",
             {kUnit, list, QString::fromLatin1(no), row, QString::fromLatin1(state)});
    TOutPriceQry_F q;
    q.show();
    q.btnGetInfor->show();
    emit q.bAppend->clicked();
    ASSERT_EQ(q.dxDBGrid1->RecordCount(), 2);
    const auto focus = [&q](const char* no) {
        const TResultModel* m = q.dxDBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, m->FieldIndex("Price_No")).trimmed() == QLatin1String(no))
                q.dxDBGrid1->setCurrentIndex(m->index(r, q.dxDBGrid1->VisibleColumnsInOrder().value(0)));
    };
    focus("BJ1");
    EXPECT_EQ(q.dxDBGrid2->RecordCount(), 2);
    // 打印价目表 previews the focused quotation as a price list.
    QStringList printed;
    WhenShown<TPreview_F>([&printed](TPreview_F* p) { printed = p->pages.pageTexts(0); });
    q.btnPrint->click();
    EXPECT_TRUE(printed.contains("报价单号：BJ1")) << printed.join('|').toStdString();
    EXPECT_FALSE(q.btnUpdate->isEnabled());
    EXPECT_FALSE(q.btnDel->isEnabled());
    EXPECT_FALSE(q.btnGetInfor->isEnabled());
    EXPECT_TRUE(q.NView->isEnabled());
    Screenshot(&q, "quotation_query");
    focus("BJ2");
    EXPECT_TRUE(q.btnUpdate->isEnabled());
    EXPECT_TRUE(q.btnDel->isEnabled());
    t.dialogs.answers << IDYES;
    q.btnDel->click();
    EXPECT_EQ(QueryRows("select distinct Price_No from aOutPrice"), QStringList{"BJ1"});
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 1);
}

// Opened by a sale to bring a document back, each query offers 新建&A; opened from the menu it
// does not. Opening the reservation query gives a reservation without its days none, so that it
// expires.
TEST_F(QuotationQuery, ASaleBringingBackMayStartANewDocument) {
    const struct {
        const char* command;
        std::function<TPresaleQry*()> menu;
    } queries[] = {{"PickOutPrice", [] { return new TOutPriceQry_F; }},
                   {"PickaPact", [] { return new TaPactQry_F; }},
                   {"PickaHold", [] { return new TaHoldQry_F; }}};
    for (const auto& q : queries) {
        SCOPED_TRACE(q.command);
        std::unique_ptr<TPresaleQry> fromMenu(q.menu());
        fromMenu->show();
        EXPECT_FALSE(fromMenu->btnNew->isVisible());
        bool offered = false;
        QTimer::singleShot(0, [&offered] {
            auto* pick = qobject_cast<TPresaleQry*>(QApplication::activeModalWidget());
            ASSERT_NE(pick, nullptr);
            offered = pick->btnNew->isVisible();
            pick->close();
        });
        RunCommand<QString()>(QString::fromLatin1(q.command));
        EXPECT_TRUE(offered);
    }
    exec("insert into aHold(ComUnit_ID,List_No,Hold_No,RowNo,Material_ID,Hold_Num,Hold_State,StorePos_ID,Hold_Date,ClientType_ID,"
         "Client_ID2) values(?,1,'YL1',1,'01020007',1,'N',1,'2024-03-05','01','c001')",
         {kUnit});
    ASSERT_EQ(value("select count(*) from aHold where Hold_Days is null"), "1");
    TaHoldQry_F holds;
    EXPECT_EQ(value("select Hold_Days from aHold where Hold_No='YL1'"), "0");
}

// Each query's list leads with the document's state and number, as they are listed, even where
// its select names the state last (the reservations').
TEST_F(QuotationQuery, EachListLeadsWithTheStateAndTheNumber) {
    const struct {
        std::function<TPresaleQry*()> make;
        QStringList lead;
    } queries[] = {{[] { return new TOutPriceQry_F; }, {"报价单状态", "报价单号", "报价日期"}},
                   {[] { return new TaPactQry_F; }, {"合同状态", "合同编号"}},
                   {[] { return new TaHoldQry_F; }, {"预留单状态", "预留单号", "预留日期", "仓库"}}};
    for (const auto& q : queries) {
        std::unique_ptr<TPresaleQry> query(q.make());
        query->show();
        QStringList shown;
        for (int c : query->dxDBGrid1->VisibleColumnsInOrder()) shown << query->dxDBGrid1->Model()->Caption(c);
        EXPECT_EQ(shown.mid(0, q.lead.size()), q.lead) << shown.join('|').toStdString();
    }
}

// 修改 in each query reopens the document as wide as the screen less one pixel (its grid's columns
// are spread over the screen's width), 604 high on a screen 1024 wide and 490 on any other.
TEST_F(QuotationQuery, AReopenedDocumentIsAsWideAsTheScreen) {
    const struct {
        PresaleKind kind;
        const char* state;
        std::function<TPresaleQry*()> make;
    } queries[] = {{PresaleKind::Price, "I", [] { return new TOutPriceQry_F; }},
                   {PresaleKind::Pact, "N", [] { return new TaPactQry_F; }},
                   {PresaleKind::Hold, "N", [] { return new TaHoldQry_F; }}};
    const struct {
        QRect screen;
        QSize size;
    } screens[] = {{{0, 0, 800, 600}, {799, 490}}, {{0, 0, 1024, 768}, {1023, 604}}, {{0, 0, 1280, 900}, {1279, 490}}};
    for (const auto& q : queries) {
        const PresaleTable& table = TableOf(q.kind);
        SCOPED_TRACE(table.table.toStdString());
        exec("insert into " + table.table + "(ComUnit_ID,List_No,RowNo," + table.number + "," + table.date + "," + table.quantity + "," + table.state +
                 ",Material_ID,ClientType_ID,Client_ID2,oBizType_ID,Retail_Price,Out_Agio,UnitPrice,Input_Man) "
                 "values(?,1,1,'D1','2024-03-05',2,?,'01020007','01','c001','2',15.8,1,15.8,'张三')",
             {kUnit, QString::fromLatin1(q.state)});
        std::unique_ptr<TPresaleQry> query(q.make());
        query->show();
        emit query->bAppend->clicked();
        ASSERT_EQ(query->dxDBGrid1->RecordCount(), 1);
        for (const auto& screen : screens) {
            SCOPED_TRACE(screen.screen.width());
            SetScreenArea(screen.screen);
            QSize shown;
            int columnsPastTheGrid = 0;   // the grid scrolls sideways for these pixels
            QTimer::singleShot(0, [&] {
                auto* w = qobject_cast<TPresaleDocWindow*>(QApplication::activeModalWidget());
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(w->windowTitle().left(2), "修改");
                shown = w->size();
                columnsPastTheGrid = w->StringGrid1->horizontalHeader()->length() - w->StringGrid1->viewport()->width();
                Screenshot(w, QStringLiteral("reopened_%1_%2").arg(table.table).arg(screen.screen.width()));
                w->btnOK->setEnabled(false);   // closed without the question
                w->close();
            });
            query->btnUpdate->click();
            EXPECT_EQ(shown, screen.size);
            // At 800 the captions and samples of a contract's columns alone are wider than the screen.
            if (screen.screen.width() >= 1024) {
                EXPECT_LE(columnsPastTheGrid, 0);
            }
        }
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    }
}

// The reservation query's "或": the alternative joins the bracket before it, its line reads
// "或者", and the first line loses its "并且 "; the rows are those of either condition.
TEST_F(QuotationQuery, AReservationsAlternativeJoinsTheBracketBeforeIt) {
    for (auto [list, no, days] : {std::tuple{1, "YL1", 3}, {2, "YL2", 5}, {3, "YL3", 7}})
        exec("insert into aHold(ComUnit_ID,List_No,Hold_No,RowNo,Material_ID,Hold_Num,Hold_State,StorePos_ID,Hold_Days,Hold_Date,"
             "ClientType_ID,Client_ID2) values(?,?,?,1,'01020007',1,'N',1,?,'2024-03-05','01','c001')",
             {kUnit, list, QString::fromLatin1(no), days});
    TaHoldQry_F q;
    q.show();
    q.cbDate->setChecked(false);
    const auto condition = [&q](const char* relation, const char* value) {
        q.eField->setCurrentIndex(q.eField->findText(QStringLiteral("预留天数")));
        q.eFieldClick();
        q.eCondition->setCurrentIndex(q.eCondition->findText(QStringLiteral(" =")));
        q.eRelation->setCurrentIndex(q.eRelation->findText(QString::fromUtf8(relation)));
        ASSERT_GE(q.eRelation->currentIndex(), 0);
        for (QLineEdit* e : {q.eInt, q.eFloat}) e->setText(QString::fromLatin1(value));
        q.bAppend->click();
    };
    condition("并且", "3");
    condition(" 或 ", "5");
    ASSERT_EQ(q.SqlParts.size(), 1);
    EXPECT_EQ(q.SqlParts[0].sql.toUpper(), " AND (HOLD_DAYS = ? OR HOLD_DAYS = ?)");
    ASSERT_EQ(q.eSql->count(), 1);
    EXPECT_EQ(q.eSql->item(0)->text(), "(预留天数  = 3 或者 预留天数  = 5)");
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 2);
}
