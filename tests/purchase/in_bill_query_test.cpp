// The stock-in bill query: which documents each kind lists, and deleting a document or a row
// with its refusals, its give-back of returns and its payable.
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/auditor_query.h"
#include "purchase/in_bill_query.h"
#include "tests/purchase/purchase_shop.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <functional>
#include <QToolButton>

namespace {
// Documents go into the tables directly and are then found, focused and deleted through the query
// windows, while the dialog recorder answers their questions. A test adds its documents before it
// runs a query; FocusDocument runs the query again, so earlier deletions are gone from the grid.
class InBillQueryTest : public PurchaseShopTest {
protected:
    // A document's rows straight into aAuditor: its first row holds the totals and the supplier.
    static void AddDocument(const char* no, int billType, const char* supplier, QList<std::pair<double, double>> rows,
                            double real = 0) {
        // Static, so the key runs on through all documents and tests of the process; a test that
        // needs a row's key looks it up.
        static int key = 0;
        int order = 0;
        double should = 0;
        // The rows are written with unit price 2, so {5, 0} and {4, 1} make 18, whatever went out;
        // a return's negative rows make a negative amount.
        for (auto [in, out] : rows) should += in * 2;
        for (auto [in, out] : rows) {
            ++order;
            Exec("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,In_Date,Material_ID,In_Num,Out_Num,Back_Num,"
                 "Unit_Price,StorePos_ID,iBillType_ID,Audit_State,Supplier_Com,Batch_No,Should_Amt,Real_Amt,Input_Man) "
                 "values(?,?,?,?,'2025-06-10','01010001',?,?,0,2,1,?,'I',?,'B1',?,?,?)",
                 {kUnit, ++key, no, order, in, out, billType, supplier, order == 1 ? should : 0, order == 1 ? real : 0,
                  CurOperator.OperatorName});
        }
        // The payable reuses the key of the last row, so a document needs at least one row;
        // InListNo is what ties the payable to the document.
        Exec("insert into aSupplierPay(ComUnit_ID,ListNo,Supplier_Com,sPay_Amt,PayType_ID,pReal_Amt,InListNo) "
             "values(?,?,?,?,1,?,?)",
             {kUnit, key, supplier, should, real, no});
    }
    // Sorted, so the comparison doesn't depend on the grid's order; a document listed twice would
    // still show up twice.
    static QStringList Listed(TQryBillIn_F& q) {
        q.RunQuery();
        QStringList numbers;
        const TResultModel* m = q.dxDBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r) numbers << m->RawText(r, m->FieldIndex("InWare_No")).trimmed();
        numbers.sort();
        return numbers;
    }
    static void FocusDocument(TQryBillIn_F& q, const char* no) {
        q.RunQuery();
        q.dxDBGrid1->LocateRow("InWare_No", QString::fromLatin1(no));
        q.LoadDetail();
        // An ASSERT leaves just this helper, so the test itself goes on after a failure here.
        ASSERT_EQ(q.dxDBGrid1->FocusedText("InWare_No"), QString::fromLatin1(no));
    }
    // What the window said while the action ran, answering yes to its question.
    QStringList Said(QAction* action) {
        // The recorder still holds earlier dialogs, so the result is cut to those shown from here
        // on.
        const qsizetype before = t.dialogs.shown.size();
        // One yes covers the confirmation. A refusal comes without a question, so the unused yes
        // is cleared below, or it would answer a later dialog.
        t.dialogs.answers << IDYES;
        action->trigger();
        t.dialogs.answers.clear();
        return t.dialogs.texts().mid(before);
    }
};
}  // namespace

TEST_F(InBillQueryTest, EachKindListsItsDocumentsAndShowingAllListsEveryOne) {
    AddDocument("IN1", 1, "0300001", {{5, 0}});
    AddDocument("RET", 2, "0300001", {{-2, 0}});
    AddDocument("TRF", 3, "0300001", {{4, 0}});
    AddDocument("LEV", 8, "0300001", {{1, 0}});
    // No single kind lists type 7; it turns up under 'A' or with all documents shown.
    AddDocument("SYS", 7, "0300001", {{0, 0}});
    // Shares bill type 1 with IN1 but has another supplier, and so falls under kind 'I' instead of
    // 'N'.
    AddDocument("OPN", 1, "qch001", {{9, 0}});
    AddDocument("ORD", 5, "0300001", {{3, 0}});
    // In alphabetical order, as Listed returns them; last() below relies on it too, for the grid
    // ends on the highest number.
    const QStringList all{"IN1", "LEV", "OPN", "ORD", "RET", "SYS", "TRF"};
    const struct {
        char kind;
        QStringList listed;
    } kinds[] = {{'A', all}, {'N', {"IN1", "ORD"}}, {'I', {"OPN"}}, {'Y', {"RET"}}, {'T', {"LEV"}}, {'3', {"TRF"}}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        TQryBillIn_F q(k.kind);
        EXPECT_EQ(Listed(q), k.listed);
        // The query ends on the last document, its rows below.
        EXPECT_EQ(q.dxDBGrid1->FocusedText("InWare_No"), k.listed.last());
        // The test doesn't load the detail here, so running the query has to fill the lower grid
        // by itself.
        EXPECT_EQ(q.dxDBGrid2->FocusedText("InWare_No"), k.listed.last());
        EXPECT_EQ(q.NAllPaper->isVisible(), k.kind != 'A');
        if (k.kind == 'A') continue;
        q.NAllPaper->setChecked(true);
        EXPECT_EQ(Listed(q), all) << "显示所有单据";
    }
    TQryBillIn_F returns('Y');
    EXPECT_EQ(returns.cbDate->text(), QStringLiteral("退货日期 从"));

    // The grid shows the number before the date; 我想查询 offers the date first.
    TQryBillIn_F q('A');
    q.RunQuery();
    QStringList shown, offered;
    for (int c : q.dxDBGrid1->VisibleColumnsInOrder()) shown << q.dxDBGrid1->Model()->Caption(c);
    // Entry 0 is left out, so the list compared begins with 单据种类.
    for (int i = 1; i < q.eField->count(); ++i) offered << q.eField->itemText(i);
    EXPECT_EQ(shown.mid(0, 4).join('|'), QStringLiteral("单据种类|入库单号|入库日期|供应商"));
    EXPECT_EQ(shown.mid(shown.indexOf(QStringLiteral("录入人")), 4).join('|'), QStringLiteral("录入人|录入日期|时间|采购订单号"));
    EXPECT_EQ(offered.mid(0, 4).join('|'), QStringLiteral("单据种类|入库日期|入库单号|供应商"));
}

TEST_F(InBillQueryTest, ADocumentIsDeletedWithItsPayableUnlessItsKindItsSalesOrItsSettlementRefuse) {
    // The second row has 1 gone out, which is enough to refuse the whole document.
    AddDocument("SOLD", 1, "0300001", {{5, 0}, {4, 1}});
    AddDocument("TRF", 3, "0300001", {{4, 0}});
    AddDocument("PAID", 1, "0300001", {{5, 0}}, 10);
    AddDocument("FREE", 1, "0300001", {{5, 0}, {2, 0}});
    SysPara.AccDefAmt = QStringLiteral("Y");
    const struct {
        const char* no;
        QString said;
    } refused[] = {{"SOLD", "此药品已出库，不能删除入库信息！\r\n提示：清除其相关出库信息后方可删除"},
                   {"TRF", "单据种类为[调拨入库单]的不能删除"},
                   {"PAID", "此单据已被财务结算，不能删除"}};
    TQryBillIn_F q('A');
    for (const auto& r : refused) {
        SCOPED_TRACE(r.no);
        FocusDocument(q, r.no);
        // A single text means the refusal was all the window said; a question would have added its
        // own.
        EXPECT_EQ(Said(q.NDel), QStringList{r.said}) << "refused before the question";
    }
    EXPECT_EQ(QueryRows("select InWare_No, count(*) from aAuditor group by InWare_No order by InWare_No"),
              (QStringList{"FREE|2", "PAID|1", "SOLD|2", "TRF|1"}))
        << "nothing of a refused document deleted";
    FocusDocument(q, "FREE");
    Said(q.NDel);
    EXPECT_EQ(QueryRows("select count(*) from aAuditor where InWare_No='FREE'"), QStringList{"0"});
    EXPECT_EQ(QueryRows("select count(*) from aSupplierPay where InListNo='FREE'"), QStringList{"0"});
    EXPECT_EQ(Listed(q), (QStringList{"PAID", "SOLD", "TRF"}));
    // The deletion leaves one log entry for the document, not one for each of its two rows.
    EXPECT_EQ(QueryRows("select count(*) from sLog where Opr_Text like '%入库单号:FREE%'"), QStringList{"1"});
}

// Deleting a purchase return gives the batches back what it had taken from them.
TEST_F(InBillQueryTest, DeletingAReturnGivesItsQuantityBackToTheBatch) {
    AddDocument("SRC", 1, "0300001", {{20, 0}});
    // AddDocument writes Back_Num 0, so the 8 is set here: it is the sum of the two return rows
    // below, 5 and 3, which share the batch B1.
    Exec("update aAuditor set Back_Num=8 where InWare_No='SRC'");
    AddDocument("RET", 2, "0300001", {{-5, 0}, {-3, 0}});
    TQryBillIn_F q('Y');
    FocusDocument(q, "RET");
    Said(q.NDel);
    EXPECT_EQ(QueryRows("select count(*) from aAuditor where InWare_No='RET'"), QStringList{"0"});
    // 8 - 5 - 3 = 0; with one of the two rows skipped, 3 or 5 would be left.
    EXPECT_EQ(QueryRows("select Back_Num from aAuditor where InWare_No='SRC'"), QStringList{"0"});
}

// A row of a document goes unless its batch went out: the next row heads the document with the
// amount of what is left, on the payable too.
TEST_F(InBillQueryTest, ARowIsDeletedUnlessItsBatchWentOut) {
    AddDocument("DOC", 1, "0300001", {{5, 0}, {4, 1}, {2, 0}});
    TQryBillIn_F q('A');
    FocusDocument(q, "DOC");
    const auto deleteRow = [&](int row) {
        // The row to delete is the current one of the lower grid, so it is set through a visible
        // column. Rows count from 0: deleteRow(1) means aOrder_ID 2.
        q.dxDBGrid2->setCurrentIndex(q.dxDBGrid2->Model()->index(row, q.dxDBGrid2->VisibleColumnsInOrder().value(0)));
        return Said(q.NDelRow);
    };
    EXPECT_EQ(deleteRow(1), QStringList{"此药品已出库，不能删除入库信息！\r\n提示：清除其相关出库信息后方可删除"}) << "refused before the question";
    deleteRow(0);
    // The sold row can't be deleted itself but moves up to number 1 and takes over the amount (4 +
    // 2) * 2 = 12. The third row keeps number 3, so the numbers aren't closed up after a deletion.
    EXPECT_EQ(QueryRows("select aOrder_ID, In_Num, Should_Amt from aAuditor where InWare_No='DOC' order by aOrder_ID"),
              (QStringList{"1|4|12", "3|2|0"}));
    // Down from (5 + 4 + 2) * 2 = 22, in step with the heading row.
    EXPECT_EQ(QueryRows("select sPay_Amt from aSupplierPay where InListNo='DOC'"), QStringList{"12"});
    EXPECT_EQ(q.dxDBGrid2->RecordCount(), 2);
}

// The detail query lists rows by the same kinds, service items only while 显示服务项目 is
// ticked, and deletes an unsold row with its batch.
TEST_F(InBillQueryTest, TheDetailQueryListsRowsByKindAndDeletesAnUnsoldOne) {
    AddDocument("IN1", 1, "0300001", {{5, 0}, {4, 1}});
    AddDocument("RET", 2, "0300001", {{-2, 0}});
    AddDocument("SYS", 7, "0300001", {{0, 0}});
    Exec("insert into aMaterial(Material_ID,Material_Name,Use_Flag,Material_BigType,Material_TinyType,MidType_ID) "
         "values('FW01','洗车','Y','01','01','-')");
    // Turns the second row of IN1 into the service item, so one document has a row of either sort.
    Exec("update aAuditor set Material_ID='FW01' where InWare_No='IN1' and aOrder_ID=2");
    const auto listed = [](TQryAuditor_F& q) {
        q.RunQuery();
        QStringList rows;
        const TResultModel* m = q.dxDBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->RawText(r, m->FieldIndex("InWare_No")).trimmed() + ':' + m->RawText(r, m->FieldIndex("aOrder_ID")).trimmed();
        rows.sort();
        return rows;
    };
    TQryAuditor_F all('A');
    EXPECT_EQ(listed(all), (QStringList{"IN1:1", "IN1:2", "RET:1", "SYS:1"}));
    TQryAuditor_F stockIns('N');
    EXPECT_EQ(listed(stockIns), (QStringList{"IN1:1", "IN1:2"}));
    // The item is ticked at the start, as the list above shows, so one trigger turns it off and
    // the next query leaves FW01 out.
    stockIns.NFW->trigger();
    EXPECT_EQ(listed(stockIns), QStringList{"IN1:1"}) << "service items left out";

    all.RunQuery();
    // RET and SYS hold the same goods, so the assertion makes sure the search stopped at the row
    // of IN1 before it is deleted.
    all.dxDBGrid1->LocateRow("Material_ID", "01010001");
    ASSERT_EQ(all.dxDBGrid1->FocusedText("InWare_No"), "IN1");
    EXPECT_TRUE(Said(all.NDelRow).contains(QStringLiteral("确实要删除当前行吗？警告！删除的数据将永久丢失！")));
    EXPECT_EQ(QueryRows("select Material_ID, In_Num from aAuditor where InWare_No='IN1'"), QStringList{"FW01|4"});
    // Of the four rows three are left, the service item among them, since it was unticked in the
    // other window.
    EXPECT_EQ(all.dxDBGrid1->RecordCount(), 3);
}

// A long list is read a page at a time: documents in number order with their rows in row
// order, the footer counting and summing every row before they are read, a row past the first
// page found by reading on.
TEST_F(InBillQueryTest, TheDetailQueryReadsALongListAPageAtATimeInDocumentAndRowOrder) {
    // Two documents of 300 rows, the later number stored first, each row after its successor.
    Exec("execute block as declare i integer = 0; begin while (i < 600) do begin "
         "insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,In_Date,Material_ID,In_Num,Out_Num,Back_Num,Unit_Price,"
         "StorePos_ID,iBillType_ID,Audit_State,Supplier_Com) values('01',:i+1,iif(:i<300,'DOC-B','DOC-A'),300-mod(:i,300),"
         "'2025-06-10','01010001',2,0,0,2,1,1,'I','0300001'); i = i + 1; end end");
    // For i = 0 the block stores DOC-B row 300 under List_No 1, and for i = 599 DOC-A row 1 under
    // 600, so reading in key order couldn't give the order expected below.
    TQryAuditor_F q('A');
    q.RunQuery();
    TResultGrid* grid = q.dxDBGrid1;
    const TResultModel* m = grid->Model();
    const auto row = [&](int r) {
        return m->RawText(r, m->FieldIndex("InWare_No")).trimmed() + ':' + m->RawText(r, m->FieldIndex("aOrder_ID")).trimmed();
    };
    EXPECT_EQ(m->rowCount(), 500) << "the first page only";
    // Checks both ends of DOC-A, the change to DOC-B and the end of the page: index 499 is 300 +
    // 199, so DOC-B row 200.
    EXPECT_EQ(QStringList({row(0), row(1), row(299), row(300), row(499)}),
              (QStringList{"DOC-A:1", "DOC-A:2", "DOC-A:300", "DOC-B:1", "DOC-B:200"}));
    // 600 rows of 2 give 1200 though 500 are loaded; a sum over the loaded rows would show 1000.
    grid->ReadTotals();
    EXPECT_EQ(grid->FooterText(m->FieldIndex("InWare_No")), QStringLiteral("记录数：600"));
    EXPECT_EQ(grid->FooterText(m->FieldIndex("In_Num")), FormatQty(1200));
    q.resize(1200, 600);
    q.show();
    Screenshot(&q, "stock_in_rows_paged");
    // DOC-B row 300 is the last of the 600 in order, so it lies beyond the first page and locating
    // it makes the grid read the rest.
    const QString last = QueryRows("select List_No from aAuditor where InWare_No='DOC-B' and aOrder_ID=300").value(0);
    grid->LocateRow("List_No", last);
    EXPECT_EQ(row(grid->currentIndex().row()), "DOC-B:300");
    EXPECT_EQ(m->rowCount(), 600);
}

// The linked views of stock-in rows: a batch an out row consumed (without the links back and the
// stock table), and the rows a condition names, read-only as well; both modal, the unit's rows
// only, whatever the kind.
TEST_F(InBillQueryTest, TheLinkedViewsShowTheirRowsModallyWithoutTheirLinksAndTheFreeOneReadOnly) {
    AddDocument("IN1", 1, "0300001", {{5, 0}, {4, 1}});
    AddDocument("RET", 2, "0300001", {{-2, 0}});
    // A row of unit 02 with the number, row, date and goods of IN1's first row: it fits the
    // condition of the second view in all but its unit, and would show there as another IN1:1.
    Exec("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,In_Date,Material_ID,In_Num,Out_Num,Back_Num,Unit_Price,"
         "StorePos_ID,iBillType_ID,Audit_State) values('02',900,'IN1',1,'2025-06-10','01010001',7,0,0,2,1,1,'I')");
    // Keys run on from earlier tests, so the row's key has to be read.
    const int second = SqlValue("select List_No from aAuditor where InWare_No='IN1' and aOrder_ID=2").toInt();
    const QStringList controls{"btnLinkOut", "NLinkOut", "btnRemainNum", "BtnInmemo", "NInModify"};
    const struct {
        std::function<void()> open;
        QString title;
        QStringList rows, shown;
    } cases[] = {
        {[&] { OpenLinkedQryAuditor("阿莫西林胶囊", QString::number(second), "IN1"); },
         "阿莫西林胶囊 关联入库信息", {"IN1:2"}, {"BtnInmemo", "NInModify"}},
        {[] { OpenLinkedQryAuditorWhere("阿莫西林胶囊", " and In_Date='2025-06-10' and Material_ID='01010001' "); },
         "阿莫西林胶囊 关联入库信息", {"IN1:1", "IN1:2", "RET:1"}, {}},
    };
    for (const auto& c : cases) {
        bool seen = false;
        // The call to open returns after the modal window closes, so the checks have to run from a
        // timer inside its event loop.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* q = qobject_cast<TQryAuditor_F*>(QApplication::activeModalWidget());
            if (!q || seen) return;
            seen = true;
            EXPECT_EQ(q->windowTitle(), c.title);
            QStringList rows;
            const TResultModel* m = q->dxDBGrid1->Model();
            for (int r = 0; r < m->rowCount(); ++r)
                rows << m->RawText(r, m->FieldIndex("InWare_No")).trimmed() + ':' + m->RawText(r, m->FieldIndex("aOrder_ID")).trimmed();
            rows.sort();
            EXPECT_EQ(rows, c.rows);
            QStringList shown;
            for (const QString& name : controls) {
                const QWidget* b = q->findChild<QWidget*>(name);
                const QAction* a = q->findChild<QAction*>(name);
                if ((b && b->isVisible()) || (a && a->isVisible())) shown << name;
            }
            EXPECT_EQ(shown, c.shown);
            EXPECT_EQ(q->height(), 440);
            Screenshot(q, c.shown.isEmpty() ? "stock_in_rows_linked_read_only" : "stock_in_rows_linked");
            // Ends the modal loop, so that the call to open can return.
            q->close();
        });
        poll.start(10);
        c.open();
        poll.stop();
        // The checks sit in the timer, so without this line a view that never appeared would pass.
        EXPECT_TRUE(seen) << c.title.toStdString();
    }
    EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
    // A blank row number shows nothing.
    OpenLinkedQryAuditor("阿莫西林胶囊", " ", "IN1");
}

// The menu's 进货单据查询 and the tool bar's 进货明细 open the two queries in kind 'A'.
TEST_F(InBillQueryTest, TheMenuAndTheToolBarOpenBothQueries) {
    Main_F->Item("NCI")->trigger();
    QTest::mouseClick(Main_F->btnBillIn, Qt::LeftButton);
    QStringList opened;
    // The queries open as child windows of the MDI area; class name and title together tell which
    // one opened and in which kind.
    for (QMdiSubWindow* s : Main_F->MdiArea->subWindowList())
        opened << QString::fromLatin1(s->widget()->metaObject()->className()) + '|' + s->widget()->windowTitle();
    opened.sort();
    EXPECT_EQ(opened, (QStringList{"TQryAuditor_F|进货明细查询", "TQryBillIn_F|进货单据查询"}));
}
