// The outgoing-document queries over a small drugstore: the bill query from the menu with its
// rows and reopening, the row query's deletes with their stock given back, the refusals of
// the deletes, and the collection warning, on a fresh embedded database.
#include "clients/client_card.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/out_bill_query.h"
#include "sales/out_memo_query.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"
#include "tests/common/modal_driver.h"
#include "tests/sales/sale_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/failure_shots.h"
#include "tests/support/synced_writes.h"

#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace sale_fixture;
using stock_fixture::OutNum;

namespace {
class OutQueriesTest : public ShellTest {
protected:
    void SetUp() override {
        new TMain_F;
        Main_F->resize(1200, 800);
        Main_F->show();
        shop = std::make_unique<Shop>();
        ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('1',1,'主仓库')");
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        for (bool* p : {&CurOperator.P1, &CurOperator.P2, &CurOperator.P3, &CurOperator.P4, &CurOperator.P5, &CurOperator.P6}) *p = true;
        MVars->LogDate = QDate(2024, 3, 20);
        MVars->LogDateText = QStringLiteral("2024-03-20");
        SysPara.CheckedQryDate = QStringLiteral("N");
        SysPara.DigitNumOfNum = QStringLiteral("0");
    }
    template <class W>
    W* opened() {
        QMdiSubWindow* sub = Main_F->MdiArea->activeSubWindow();
        return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
    }
    static QStringList column(const TResultGrid* grid, const char* field) {
        const TResultModel* m = grid->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->RawText(r, m->FieldIndex(QLatin1String(field))).trimmed();
        return out;
    }
    static void focus(TResultGrid* grid, const char* field, const QString& value) {
        const int row = column(grid, field).indexOf(value);
        ASSERT_GE(row, 0) << value.toStdString();
        grid->setCurrentIndex(grid->Model()->index(row, grid->VisibleColumnsInOrder().value(0)));
    }
    static double num(const char* sql, const QVariantList& values) { return Value(QString::fromUtf8(sql), values).toDouble(); }

    std::unique_ptr<Shop> shop;
};
}  // namespace

// 查询 › 销货单据查询 lists one line per document with the focused one's rows below; a double
// click modifies the focused sale in the sales window, and the list comes back on it with its
// totals.
TEST_F(OutQueriesTest, TheBillQueryListsDocumentsAndReopensTheFocusedOne) {
    const QString a = SaveSale(t.db(), Sale({Line(kG, 7, 9.5), Line(kV, 2, 4)}));
    const QString b = SaveSale(t.db(), Sale({Line(kV, 1, 4)}));
    Main_F->Item(QStringLiteral("NCJ"))->trigger();
    auto* q = opened<TQryBillOut_F>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), "销货单据查询");
    // It opens empty: 关联 follows 打印出库单, closed, and so is 来源单.
    for (QAction* a : {q->NLink, q->NHead_No}) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(q->btnPrintOut->isEnabled());
    QTest::mouseClick(q->bAppend, Qt::LeftButton);
    EXPECT_TRUE(q->NLink->isEnabled());
    EXPECT_EQ(column(q->dxDBGrid1, "OutBase_No"), (QStringList{a, b}));
    EXPECT_EQ(q->dxDBGrid1->FocusedText("OutBase_No"), b) << "the query ends on the last document";
    EXPECT_EQ(column(q->dxDBGrid2, "RowNo"), (QStringList{"1"}));
    focus(q->dxDBGrid1, "OutBase_No", a);
    EXPECT_EQ(column(q->dxDBGrid2, "RowNo"), (QStringList{"1", "2", "3"})) << "7 drew on two batches";
    Screenshot(q, "out_bill_query");
    // The document grid shows the amounts before the invoice number.
    QStringList shown;
    for (int c : q->dxDBGrid1->VisibleColumnsInOrder()) shown << q->dxDBGrid1->Model()->Caption(c);
    EXPECT_EQ(shown.mid(0, 12).join('|'), QStringLiteral("单据种类|出库单号|出库日期|仓库|客户类别|客户属性|客户编号|客户|应收金额|实收金额|未收款|票据号"));
    // The document's day shows as a day in both lists.
    EXPECT_EQ(q->dxDBGrid1->FocusedText("PerOut_Date"), Value("select PerOut_Date from aOutMemo where OutBase_No=?", {a}).toDate().toString(Qt::ISODate));
    EXPECT_EQ(column(q->dxDBGrid2, "In_Date").first().size(), 10) << column(q->dxDBGrid2, "In_Date").first().toStdString();

    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TOutMemo_F*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "修改出库单");
        w->StringGrid1->setFocus();
        w->StringGrid1->SetCol(w->col(iNum));
        w->StringGrid1->SetRow(3);
        for (int i = 0; i < 5; ++i) QTest::keyClick(w->StringGrid1, Qt::Key_Backspace);
        QTest::keyClicks(w->StringGrid1, QStringLiteral("3"));
        QTest::keyClick(w->StringGrid1, Qt::Key_Return);
        t.dialogs.answers << IDYES;   // 应收金额与实收金额不相等，确实要保存吗？
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    });
    // A double click on the document is 修改出货明细.
    const QRect cell = q->dxDBGrid1->visualRect(q->dxDBGrid1->currentIndex());
    QTest::mouseClick(q->dxDBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(q->dxDBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(q->dxDBGrid1->FocusedText("OutBase_No"), a) << t.dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(q->dxDBGrid1->FocusedText("OShould_Amt").toDouble(), 7 * 9.5 + 3 * 4);
    EXPECT_EQ(column(q->dxDBGrid2, "PerOut_Num").last(), "3");
}

// 我想查询 offers the fields of each query in their order under their captions, none of the
// view's own columns, and none that the settings hide.
TEST_F(OutQueriesTest, TheConditionLineOffersTheListedFieldsInTheirOrder) {
    SysPara.NeedAudit = QStringLiteral("N");
    SysPara.ViewBizType = QStringLiteral("N");
    SysPara.ScanBar = QStringLiteral("N");
    const auto offered = [](TQueryWindow& q) {
        QStringList items;
        for (int i = 1; i < q.eField->count(); ++i) items << q.eField->itemText(i);
        return items;
    };
    TQryBillOut_F bills('N');
    TQryOutMemo_F rows('N');
    const struct {
        TQueryWindow* window;
        const char* first;
        const char* absent;
    } cases[] = {{&bills, "单据种类|出库单号|出库日期|仓库|票据号|客户类别", "审核状态|业务类型"},
                 {&rows, "单据种类|仓库|出库单号|序号|商品号|商品名称|规格型号", "审核状态|业务类型|条码号"}};
    for (const auto& c : cases) {
        const QStringList items = offered(*c.window);
        const QStringList first = QString::fromUtf8(c.first).split('|');
        EXPECT_EQ(items.mid(0, first.size()), first) << items.join('|').toStdString();
        for (const QString& field : QString::fromUtf8(c.absent).split('|')) EXPECT_FALSE(items.contains(field)) << field.toStdString();
        for (const QString& item : items) EXPECT_FALSE(item.contains(QRegularExpression("^[A-Z_]+$"))) << item.toStdString();
    }
    // The view's own columns stay out of the row grid as well.
    rows.RunQuery();
    const int own = rows.dxDBGrid1->Model()->FieldIndex(QStringLiteral("Lowest_Num"));
    ASSERT_GE(own, 0);
    EXPECT_TRUE(rows.dxDBGrid1->isColumnHidden(own));
}

// From the sales window, 查询/修改 lists the documents; F3 on one (关联 › 客户详情...) opens the
// card of that document's client to modify, while F3 in its rows below shows the row's stock.
TEST_F(OutQueriesTest, F3OpensTheDocumentsClientAboveAndTheRowsStockBelow) {
    const QString walkIn = SaveSale(t.db(), Sale({Line(kG, 1, 9.5)}));
    const QString member = SaveSale(t.db(), Sale({Line(kV, 1, 4)}, QStringLiteral("m001")));
    Main_F->Item(QStringLiteral("NBD"))->trigger();
    auto* sale = opened<TOutMemo_F>();
    ASSERT_NE(sale, nullptr);
    QTest::mouseClick(sale->btnBill, Qt::LeftButton);
    auto* q = opened<TQryBillOut_F>();
    ASSERT_NE(q, nullptr);
    QTest::mouseClick(q->bAppend, Qt::LeftButton);
    const struct {
        QString document;
        bool rows;
        QString shown;
    } cases[] = {{walkIn, false, "TClientIn_F 客户修改 gr001 普通个人客户"},
                 {member, false, "TClientIn_F 客户修改 m001 王芳"},
                 {member, true, "TPopCode_F 01010002 维生素C片100片： 最新库存"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        focus(q->dxDBGrid1, "OutBase_No", c.document);
        TResultGrid* grid = c.rows ? q->dxDBGrid2 : q->dxDBGrid1;
        QApplication::setActiveWindow(Main_F);
        grid->setFocus();
        QString shown;
        OnNextModal([&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            shown = QString::fromLatin1(w->metaObject()->className()) + ' ' + w->windowTitle();
            if (auto* card = qobject_cast<TClientIn_F*>(w)) {
                shown += ' ' + card->Text("eClient_ID") + ' ' + card->Text("eClient_Name");
                EXPECT_FALSE(card->Edit("eClient_ID")->isEnabled()) << "the key stays";
                EXPECT_TRUE(card->Edit("eClient_Name")->isEnabled());
                EXPECT_TRUE(card->btnOK->isEnabled());
                EXPECT_FALSE(card->btnAdd->isVisible()) << "one record only";
                Screenshot(card, "out_bill_query_client_card");
            }
            w->close();
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                ADD_FAILURE() << "the window would not close";
                d->done(0);
            }
        });
        QTest::keyClick(grid, Qt::Key_F3);
        EXPECT_EQ(shown, c.shown) << Messages().join('|').toStdString();
        EXPECT_EQ(opened<TQryBillOut_F>(), q);
    }
    EXPECT_FALSE(Messages().join('|').contains("尚未提供")) << Messages().join('|').toStdString();
    EXPECT_FALSE(Messages().join('|').contains("数据尚未保存")) << "a card closed as shown asks nothing";
}

// The client card of a document (关联 › 客户详情...) shows codes never chosen, kept as 0, as
// nothing.  返回 over the card as shown closes it at once, asking and writing nothing; after a
// change it asks, and 是 saves the change with those codes kept as they were.
TEST_F(OutQueriesTest, TheDocumentsClientCardAsksAtReturnOnlyAfterAChange) {
    ASSERT_TRUE(ExecBound("update aClient set CertifiType_ID=0,BalanceMode_ID=0,Tel='0571-1234',Leaguer_Card='88000001' where Client_ID='m001'"));
    const QString no = SaveSale(t.db(), Sale({Line(kV, 1, 4)}, QStringLiteral("m001")));
    Main_F->Item(QStringLiteral("NCJ"))->trigger();
    auto* q = opened<TQryBillOut_F>();
    ASSERT_NE(q, nullptr);
    QTest::mouseClick(q->bAppend, Qt::LeftButton);
    focus(q->dxDBGrid1, "OutBase_No", no);
    const struct {
        const char* typed;
        QStringList asked;
        const char* tel;
    } cases[] = {
        {"", {}, "0571-1234"},
        {"8", {"数据尚未保存，要保存吗？"}, "0571-12348"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        t.dialogs.shown.clear();
        if (!c.asked.isEmpty()) t.dialogs.answers << IDYES;
        QStringList codes;
        bool closedAtOnce = false;
        OnNextModal([&](QWidget* w) {
            auto* card = qobject_cast<TClientIn_F*>(w);
            ASSERT_NE(card, nullptr);
            codes = {card->Text("eCertifiType_ID"), card->Text("eBalanceMode_ID")};
            QLineEdit* tel = card->Edit("eTel");
            tel->setFocus();
            tel->end(false);
            QTest::keyClicks(tel, QString::fromUtf8(c.typed));
            QTest::mouseClick(card->btnExit, Qt::LeftButton);
            closedAtOnce = !card->isVisible();
            if (!closedAtOnce) QTest::mouseClick(card->btnExit, Qt::LeftButton);   // 是 saved and kept the card
            if (card->isVisible()) {
                ADD_FAILURE() << "the card would not close";
                card->done(0);
            }
        });
        QApplication::setActiveWindow(Main_F);
        q->dxDBGrid1->setFocus();
        QTest::keyClick(q->dxDBGrid1, Qt::Key_F3);
        EXPECT_EQ(codes, (QStringList{"", ""})) << "证件类型 and 结算方式 never chosen";
        EXPECT_EQ(closedAtOnce, c.asked.isEmpty());
        EXPECT_EQ(Messages(), c.asked);
        EXPECT_EQ(Value("select Tel || '|' || CertifiType_ID || '|' || BalanceMode_ID from aClient where Client_ID='m001'").toString(),
                  QString::fromUtf8(c.tel) + "|0|0");
    }
}

// The POS's 查询/修改 (Pos销售单据查询) stands modally over the till; Esc closes it as 返回 does.
TEST_F(OutQueriesTest, EscClosesThePosQuery) {
    SaveSale(t.db(), Sale({Line(kG, 1, 9.5)}));
    QString title;
    bool closed = false;
    OnNextModal([&](QWidget* w) {
        auto* q = qobject_cast<TQryBillOut_F*>(w);
        ASSERT_NE(q, nullptr);
        title = q->windowTitle();
        QTest::mouseClick(q->bAppend, Qt::LeftButton);
        QPointer<QWidget> window(w);
        q->dxDBGrid1->setFocus();
        QTest::keyClick(q->dxDBGrid1, Qt::Key_Escape);
        closed = !window || !window->isVisible();
        if (!closed) w->close();
    });
    OpenPosBillQry();
    EXPECT_EQ(title, "Pos销售单据查询");
    EXPECT_TRUE(closed);
}

// The POS query's value box keeps room to type a number or a name in, as the window first
// shows and on a 1024×768 screen.
TEST_F(OutQueriesTest, ThePosQueryKeepsRoomForTheValue) {
    QList<int> widths;
    OnNextModal([&](QWidget* w) {
        auto* q = qobject_cast<TQryBillOut_F*>(w);
        ASSERT_NE(q, nullptr);
        widths << q->eString->width();
        w->resize(1024, 768);
        QApplication::processEvents();
        widths << q->eString->width();
        FailureShot(w, QStringLiteral("windows-pos-query"));
        w->close();
    });
    OpenPosBillQry();
    ASSERT_EQ(widths.size(), 2);
    for (const int width : widths) EXPECT_GE(width, 100);
}

// Closing the query writes each grid's layout once, whole, however many columns it keeps.
TEST_F(OutQueriesTest, ClosingThePosQueryWritesEachGridsLayoutOnce) {
    SaveSale(t.db(), Sale({Line(kG, 1, 9.5)}));
    QStringList layouts;
    std::unique_ptr<SyncedWrites> writes;
    OnNextModal([&](QWidget* w) {
        auto* q = qobject_cast<TQryBillOut_F*>(w);
        ASSERT_NE(q, nullptr);
        QTest::mouseClick(q->bAppend, Qt::LeftButton);
        for (const TResultGrid* g : q->findChildren<TResultGrid*>()) layouts << QFileInfo(g->LayoutFileName()).fileName();
        Screenshot(q, "pos_bill_query");
        QPointer<QWidget> window(w);
        writes = std::make_unique<SyncedWrites>();
        q->dxDBGrid1->setFocus();
        QTest::keyClick(q->dxDBGrid1, Qt::Key_Escape);
        if (window && window->isVisible()) w->close();
    });
    OpenPosBillQry();
    ASSERT_TRUE(writes);
    ASSERT_EQ(layouts.size(), 2);
    QStringList placed = writes->Placed(AppSetup.SysPath);
    placed.sort();
    layouts.sort();
    EXPECT_EQ(placed, layouts);
    EXPECT_EQ(writes->Syncs(AppSetup.SysPath), 2);
}

// A long row list is read a page at a time in row-key order; the footer counts and sums every
// row before they are read.
TEST_F(OutQueriesTest, TheRowQueryReadsALongListAPageAtATime) {
    // 600 rows, the later keys stored first.
    SqlExec(MainDatabase(), "execute block as declare i integer = 0; begin while (i < 600) do begin "
                     "insert into aOutMemo(ComUnit_ID,OutBase_No,Order_ID,RowNo,Material_ID,PerOut_Num,Out_UnitPrice,OStorePos_ID,"
                     "PerOut_Date,oBillType_ID) values('1','XS' || (:i / 5),600-:i,mod(:i,5)+1,'01010001',3,2,1,'2024-03-20',1); "
                     "i = i + 1; end end");
    TQryOutMemo_F q('A');
    // Before a query lists a row, printing and the row's links are closed; a list opens them.
    for (QWidget* b : {q.btnPrintOut, q.btnLinkIn}) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    q.RunQuery();
    for (QWidget* b : {q.btnPrintOut, q.btnLinkIn}) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    const TResultModel* m = q.dxDBGrid1->Model();
    EXPECT_EQ(m->rowCount(), 500) << "the first page only";
    const QStringList keys = column(q.dxDBGrid1, "Order_ID");
    EXPECT_EQ(QStringList({keys.first(), keys.value(1), keys.last()}), (QStringList{"1", "2", "500"}));
    q.dxDBGrid1->ReadTotals();
    EXPECT_EQ(q.dxDBGrid1->FooterText(m->FieldIndex("Material_ID")), QStringLiteral("记录数：600"));
    EXPECT_EQ(q.dxDBGrid1->FooterText(m->FieldIndex("PerOut_Num")), FormatQty(1800));
}

// The long list's footer figures are the view's own sums, whether the conditions let them be
// read without the view's name look-ups or name a looked-up column (the store's name); rows
// without a cost price of their own are costed at the goods' price, and card fees come off
// the profit.
TEST_F(OutQueriesTest, TheRowQueryFooterSumsWhatTheViewSums) {
    ExecBound("update aMaterial set Cost_Price=1.25 where Material_ID='01010001'");
    SqlExec(MainDatabase(), "execute block as declare i integer = 0; begin while (i < 600) do begin "
                     "insert into aOutMemo(ComUnit_ID,OutBase_No,Order_ID,RowNo,Material_ID,PerOut_Num,Out_UnitPrice,Retail_Price,"
                     "Unit_Price,CardFee,OStorePos_ID,PerOut_Date,oBillType_ID) values('1','XS' || (:i / 5),:i+1,mod(:i,5)+1,"
                     "'01010001',mod(:i,4)+1,2,2.5,iif(mod(:i,3)=0,0,1.5),iif(mod(:i,7)=0,0.3,null),1,'2024-03-20',1); "
                     "i = i + 1; end end");
    TQryOutMemo_F q('A');
    const TResultModel* m = q.dxDBGrid1->Model();
    for (const char* condition : {"", " and (StorePos_Name = ?)"}) {
        q.SqlParts.clear();
        if (*condition) q.SqlParts.append({QString::fromUtf8(condition), {QStringLiteral("主仓库")}});
        ASSERT_TRUE(q.RunQuery());
        ASSERT_TRUE(q.dxDBGrid1->TotalsPending()) << "a paged list";
        q.dxDBGrid1->ReadTotals();
        EXPECT_EQ(q.dxDBGrid1->FooterText(m->FieldIndex("Material_ID")), QStringLiteral("记录数：600")) << condition;
        for (const char* field : {"PerOut_Num", "Sell_Amt", "FitPrice", "In_Amt", "CurOut_Amt", "CardFee", "Profit_Amt"}) {
            const int c = m->FieldIndex(QLatin1String(field));
            const double sum = num((QStringLiteral("select sum(") + field + ") from V_aOutMemo").toUtf8().constData(), {});
            EXPECT_EQ(q.dxDBGrid1->FooterText(c), m->IsMoneyColumn(c) ? FormatAmt(sum) : FormatQty(sum))
                << field << condition;
        }
    }
    EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
}

// 删除当前行 of the row query takes row 1 away: its batch gets back exactly what it took, the
// next row becomes row 1 with the document's totals, and the receivable follows.
TEST_F(OutQueriesTest, ARowDeleteGivesItsBatchBackAndTheNextRowCarriesTheTotals) {
    const QString no = SaveSale(t.db(), Sale({Line(kG, 7, 9.5), Line(kV, 2, 4)}));
    ASSERT_EQ(OutNum(shop->g1), 5);
    Main_F->Item(QStringLiteral("NCB"))->trigger();
    auto* q = opened<TQryOutMemo_F>();
    ASSERT_NE(q, nullptr);
    QTest::mouseClick(q->bAppend, Qt::LeftButton);
    ASSERT_EQ(q->dxDBGrid1->RecordCount(), 3);
    Screenshot(q, "out_memo_query");
    focus(q->dxDBGrid1, "RowNo", QStringLiteral("1"));
    t.dialogs.answers << IDYES;   // 确实要删除当前行吗？
    q->NDelRow->trigger();
    EXPECT_EQ(OutNum(shop->g1), 0);
    EXPECT_EQ(OutNum(shop->g2), 2);
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 2);
    const QVariantList key{no};
    EXPECT_DOUBLE_EQ(num("select OShould_Amt from aOutMemo where ComUnit_ID='1' and OutBase_No=? and RowNo=1", key), 2 * 9.5 + 2 * 4);
    EXPECT_DOUBLE_EQ(num("select OReal_Amt from aOutMemo where ComUnit_ID='1' and OutBase_No=? and RowNo=1", key),
                     7 * 9.5 + 2 * 4 - 5 * 9.5);
    EXPECT_DOUBLE_EQ(num("select sGet_Amt from aShouldGet where ComUnit_ID='1' and OutListNo=?", key), 2 * 9.5 + 2 * 4);
    EXPECT_EQ(num("select count(*) from sLog where Opr_Text like '%删除行 出库单号:%'", {}), 1);
    stock_fixture::ExpectBatchesMatchOutRows();
}

// The deletes refuse what changes elsewhere or was settled, before any question; a document
// paid by stored-value card goes whole, never row by row.
TEST_F(OutQueriesTest, DeletesRefuseInTheirOrder) {
    const struct {
        const char* what;
        const char* setup;   // run on the sale
        bool whole;
        const char* refusal;   // nullptr: the question comes and the delete runs
    } cases[] = {
        {"a transfer", "update aOutMemo set oBillType_ID=2 where OutBase_No=?", true, "单据种类为[库间调拨单]的不能删除"},
        {"a card sale's row", "update aOutMemo set AmtMode_ID=-1 where OutBase_No=?", false, "付款方式为储值卡刷卡的不能按行删除！"},
        {"a card sale whole", "update aOutMemo set AmtMode_ID=-1 where OutBase_No=?", true, nullptr},
        {"received under finance", "update aOutMemo set OReal_Amt=5 where OutBase_No=?", true, "此单据已被财务结算，不能删除"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString no = SaveSale(t.db(), Sale({Line(kV, 1, 4)}));
        ExecBound(QString::fromUtf8(c.setup), {no});
        Para("AccDefAmt", c.refusal && QByteArray(c.refusal).contains("财务") ? "Y" : "N");
        t.dialogs.shown.clear();
        t.dialogs.answers << IDYES;
        const QString order = Value("select min(Order_ID) from aOutMemo where OutBase_No=?", {no}).toString();
        const bool deleted = c.whole ? DeleteOutDocument(no) : DeleteOutRow(no, order);
        EXPECT_EQ(deleted, c.refusal == nullptr);
        EXPECT_EQ(t.dialogs.texts().value(0), c.refusal ? QString::fromUtf8(c.refusal) : QStringLiteral("确实要删除本单据吗？严重警告！删除的数据将永久丢失，不能恢复！"));
        EXPECT_EQ(Value("select count(*) from aOutMemo where OutBase_No=?", {no}).toInt(), c.refusal ? 1 : 0);
        t.dialogs.answers.clear();
    }
    stock_fixture::ExpectBatchesMatchOutRows();
}

// 收款预警 lists the unit's documents owed and due within the days asked, only the operator's
// own under the salesman restriction.
TEST_F(OutQueriesTest, TheCollectionWarningListsOwedDocumentsDueForThisUnitOnly) {
    const auto sale = [&](const char* date, int days, double received, const char* seller, const char* unit = "1") {
        const QString no = SaveSale(t.db(), Sale({Line(kV, 1, 10)}));
        ExecBound("update aOutMemo set PerOut_Date=?,Get_Days=?,OReal_Amt=?,Co_Seller=?,ComUnit_ID=? where OutBase_No=?",
                         {QString::fromLatin1(date), days, received, QString::fromUtf8(seller), QString::fromLatin1(unit), no});
        return no;
    };
    const QString overdue = sale("2024-02-01", 30, 0, "王五");    // due 03-02
    const QString soon = sale("2024-03-01", 25, 4, "李四");      // due 03-26, within 10 days
    sale("2024-03-01", 60, 0, "王五");                            // due 04-30
    sale("2024-02-01", 10, 10, "王五");                           // received in full
    sale("2024-02-01", 10, 0, "王五", "2");                       // another unit's
    SysPara.OutGetDays = QStringLiteral("10");
    OpenFunctionWindow(QStringLiteral("OpenQryBillOutWarn"), Main_F);
    auto* q = opened<TQryBillOut_F>();
    ASSERT_NE(q, nullptr);
    ASSERT_TRUE(q->IsWarning());
    EXPECT_EQ(column(q->dxDBGrid1, "OutBase_No"), (QStringList{overdue, soon}));
    Screenshot(q, "out_collection_warning");
    q->eMaxDays->setValue(0);
    QTest::mouseClick(q->btnWarnOK, Qt::LeftButton);
    EXPECT_EQ(column(q->dxDBGrid1, "OutBase_No"), QStringList{overdue});
    EXPECT_EQ(SysPara.OutGetDays.text, "0");

    CurOperator.XF = true;
    CurOperator.OperatorName = QStringLiteral("李四");
    q->eMaxDays->setValue(10);
    QTest::mouseClick(q->btnWarnOK, Qt::LeftButton);
    EXPECT_EQ(column(q->dxDBGrid1, "OutBase_No"), QStringList{soon});
}

// The keys of both outbound queries reopen the focused document from the grid: F2 to modify,
// F5 to browse and, under audit, F10 to audit.
TEST_F(OutQueriesTest, FunctionKeysOfTheGridsReopenTheFocusedDocumentInTheirModes) {
    Para("NeedAudit", "Y");   // saved not audited yet: each mode opens
    SaveSale(t.db(), Sale({Line(kG, 2, 9.5)}));
    const struct {
        const char* item;
        Qt::Key key;
        const char* caption;
    } cases[] = {
        {"NCJ", Qt::Key_F2, "修改出库单"}, {"NCJ", Qt::Key_F5, "浏览出库单"}, {"NCJ", Qt::Key_F10, "审核出库单"},
        {"NCB", Qt::Key_F2, "修改出库单"}, {"NCB", Qt::Key_F10, "审核出库单"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + ' ' + c.caption);
        Main_F->Item(QString::fromLatin1(c.item))->trigger();
        auto* q = opened<TQueryWindow>();
        ASSERT_NE(q, nullptr);
        QTest::mouseClick(q->bAppend, Qt::LeftButton);
        ASSERT_GT(q->dxDBGrid1->RecordCount(), 0);
        QApplication::setActiveWindow(Main_F);
        q->dxDBGrid1->setFocus();
        QString caption;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TOutMemo_F*>(QApplication::activeModalWidget());
            if (!w) return;
            caption = w->windowTitle();
            t.dialogs.answers << IDNO;   // 数据尚未保存，要保存吗？
            w->close();
        });
        QTest::keyClick(q->dxDBGrid1, c.key);
        EXPECT_EQ(caption.toStdString(), c.caption) << Messages().join('|').toStdString();
        q->close();
    }
}

// In the repair series the bill query leads from a requisition to its repair order and to its
// settlement, puts the repair order back to 领料 for the administrator, and prints the
// settlement form.
TEST_F(OutQueriesTest, TheRepairItemsOfTheBillQueryLeadToTheRepairWindows) {
    const QString a = SaveSale(t.db(), Sale({Line(kG, 2, 9.5)}));
    ExecBound("update aOutMemo set Fix_No='BX001',Car_No='粤A12345',CurState='S' where OutBase_No=?", {a});
    ASSERT_TRUE(ExecBound("insert into bCarFix(ComUnit_ID,Fix_ID,Fix_No,Car_No,CurState) values('1',1,'BX001','粤A12345','S')"));
    SysPara.SeriesNo = QStringLiteral("4");
    Main_F->Item(QStringLiteral("NCJ"))->trigger();
    auto* q = opened<TQryBillOut_F>();
    ASSERT_NE(q, nullptr);
    QTest::mouseClick(q->bAppend, Qt::LeftButton);
    focus(q->dxDBGrid1, "OutBase_No", a);
    q->LoadDetail();
    ASSERT_NE(q->Repair.carFix, nullptr);
    ASSERT_NE(q->Repair.stateToL, nullptr) << "the administrator's item";
    ASSERT_NE(q->Repair.printSettle, nullptr);
    EXPECT_TRUE(q->Repair.carFix->isEnabled());
    EXPECT_TRUE(q->Repair.settle->isEnabled()) << "the requisition is settled";
    const struct {
        std::function<void()> run;
        QString title;
    } links[] = {{[q] { q->Repair.carFix->trigger(); }, " 关联 BX001 报修信息"},
                 {[q] { q->Repair.settle->trigger(); }, " 关联 " + a + " 结算信息"}};
    for (const auto& l : links) {
        QString title;
        OnNextModal([&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            title = w->windowTitle();
            w->close();
        });
        l.run();
        EXPECT_EQ(title, l.title);
    }
    t.dialogs.answers = {IDYES};
    q->Repair.stateToL->trigger();
    EXPECT_EQ(Value("select CurState from bCarFix where Fix_No='BX001'").toString().trimmed(), "O");
    EXPECT_EQ(Value("select min(CurState) from aOutMemo where OutBase_No=?", {a}).toString().trimmed(), "O");
    QString printed;
    OnNextModal([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        printed = w->metaObject()->className();
        w->close();
    });
    q->Repair.printSettle->click();
    EXPECT_EQ(printed, "TBeginPrint_F");
    EXPECT_FALSE(Messages().join('|').contains("尚未提供")) << Messages().join('|').toStdString();
}

// The repair settlement's query brings a requisition's repair order back after the question,
// only while the requisition names a car and is not settled.
TEST_F(OutQueriesTest, TheRepairSettlementBringsARequisitionsRepairOrderBack) {
    SysPara.SeriesNo = QStringLiteral("4");
    const QString open = SaveSale(t.db(), Sale({Line(kG, 2, 9.5)}));
    const QString settled = SaveSale(t.db(), Sale({Line(kV, 1, 4)}));
    ExecBound("update aOutMemo set Fix_No='BX001',Car_No='粤A12345' where OutBase_No=?", {open});
    ExecBound("update aOutMemo set Fix_No='BX002',Car_No='粤B23456',CurState='S' where OutBase_No=?", {settled});
    const auto bringBack = [this](const QString& no, int answer, bool enabled) {
        QTimer::singleShot(0, [=, this] {
            auto* q = qobject_cast<TQryBillOut_F*>(QApplication::activeModalWidget());
            ASSERT_NE(q, nullptr);
            EXPECT_EQ(q->windowTitle(), "出库单据查询");
            EXPECT_FALSE(q->Repair.settle->isVisible());
            EXPECT_FALSE(q->Repair.printSettle->isVisible());
            QTest::mouseClick(q->bAppend, Qt::LeftButton);
            focus(q->dxDBGrid1, "OutBase_No", no);
            EXPECT_TRUE(q->btnGetCarInfor->isVisible());
            EXPECT_EQ(q->btnGetCarInfor->isEnabled(), enabled);
            Screenshot(q, "out_bill_query_repair_bring_back");
            t.dialogs.answers << answer;
            q->btnGetCarInforClick();
            if (q->isVisible()) q->close();
        });
        return RunCommand<QString()>(QStringLiteral("BringBackRepairOrder"));
    };
    EXPECT_EQ(bringBack(open, IDNO, true), "");
    EXPECT_EQ(Messages().last(), "确实要将 粤A12345 的信息带回结算界面吗？");
    EXPECT_EQ(bringBack(open, IDYES, true), "BX001");
    t.dialogs.shown.clear();
    EXPECT_EQ(bringBack(settled, IDYES, false), "");
    EXPECT_EQ(Messages(), QStringList{"此出库单已结算，不能回带！"});
}
