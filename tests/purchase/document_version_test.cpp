// Two stations reopen the same purchase document to modify it: the first save stands, the
// second is refused and writes nothing, and a document reopened after a save saves again.
#include "common/document_version.h"
#include "common/string_grid.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/purchase_orders.h"
#include "purchase/purchase_roles.h"
#include "purchase/receipt_window.h"
#include "purchase/receipts.h"
#include "purchase/stock_in_save.h"
#include "purchase/stock_in_window.h"
#include "tests/purchase/purchase_shop.h"
#include "tests/support/global_state.h"

#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {
class DocumentVersionTest : public PurchaseShopTest {
protected:
    void SetUp() override {
        PurchaseShopTest::SetUp();
        NumberOrdersAndStockIns();
    }
};

TOrderHead paperHead() {
    TOrderHead h;
    h.unit = QStringLiteral("01");
    h.supplier = QStringLiteral("0300001");
    h.inputMan = CurOperator.OperatorName;
    h.entryDate = QStringLiteral("2025-06-10");
    h.deliverDate = h.indentDate = QDate(2025, 6, 10);
    h.amount = 10;
    return h;
}
TOrderLine paperLine() {
    TOrderLine l;
    l.rowNo = 1;
    l.goods = QStringLiteral("01010001");
    l.num = 5;
    l.price = 2;
    l.storeID = QStringLiteral("1");
    return l;
}

// The order's and the receipt's windows reopened on a saved one to modify.
std::unique_ptr<TPurchaseDocWindow> reopenOrder(const QString& no) {
    auto w = std::make_unique<TInDent_F>();
    EXPECT_TRUE(w->LoadOrder('E', no));
    return w;
}
std::unique_ptr<TPurchaseDocWindow> reopenReceipt(const QString& no) {
    auto w = std::make_unique<TReceipt_F>();
    EXPECT_TRUE(w->LoadReceipt('E', no));
    return w;
}

// A saved document of one kind, and its window reopened on it to modify.
struct Kind {
    const char* what;
    std::function<QString()> save;
    std::function<std::unique_ptr<TPurchaseDocWindow>(const QString& no)> reopen;
    const char* quantitySql;
};
}  // namespace

TEST_F(DocumentVersionTest, OfTwoStationsModifyingTheSameDocumentTheSecondIsRefused) {
    const Kind kinds[] = {
        {"order", [] { return SaveNewOrder(MainDatabase(), paperHead(), {paperLine()}); },
         reopenOrder,
         "select In_Num from aIndent"},
        {"receipt", [] { return SaveNewReceipt(MainDatabase(), paperHead(), {paperLine()}); },
         reopenReceipt,
         "select In_Num from aReceipt"},
        {"stock-in", [] { return SaveStockIn("01010001", 5, 2); },
         [](const QString& no) {
             auto w = std::make_unique<TInMemo_F>('N');
             EXPECT_TRUE(w->LoadDocument('E', no));
             return std::unique_ptr<TPurchaseDocWindow>(std::move(w));
         },
         "select In_Num from aAuditor"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const QString no = k.save();
        // Types the first row's quantity and saves, answering yes to what the save asks (the
        // stock-in asks about the changed amount due); gives what the window said.
        const auto typeQuantity = [this](TPurchaseDocWindow* w, const char* num) {
            w->show();
            w->StringGrid1->SetCells(w->col(iNum), 1, QString::fromLatin1(num));
            w->CalcTotals();
            const qsizetype before = t.dialogs.shown.size();
            for (int i = 0; i < 3; ++i) t.dialogs.answers << IDYES;
            QTest::keyClick(w->StringGrid1, Qt::Key_F5);
            t.dialogs.answers.clear();
            return t.dialogs.texts().mid(before);
        };
        const auto first = k.reopen(no), second = k.reopen(no);
        EXPECT_FALSE(typeQuantity(first.get(), "7").contains(kDocumentChangedElsewhere));
        EXPECT_TRUE(typeQuantity(second.get(), "9").contains(kDocumentChangedElsewhere));
        EXPECT_EQ(QueryRows(QString::fromLatin1(k.quantitySql)), QStringList{"7"});
        EXPECT_FALSE(typeQuantity(k.reopen(no).get(), "6").contains(kDocumentChangedElsewhere))
            << "reopened after the save, it saves again";
        EXPECT_EQ(QueryRows(QString::fromLatin1(k.quantitySql)), QStringList{"6"});
        for (const char* table : {"aIndent", "aReceipt", "aAuditor"}) Exec(QStringLiteral("delete from ") + table);
    }
}

// Under SQL Server the batch of a reopened document claims its version before anything else
// and ends the batch with the refusal when another station moved it.
TEST_F(DocumentVersionTest, SqlServerBatchesClaimTheLoadedVersionFirst) {
    SqlServerMode sqlServer;
    TOrderHead paper = paperHead();
    paper.no = QStringLiteral("R250600001");
    paper.loadedVersion = 3;
    TOrderLine saved = paperLine();
    saved.listNo = QStringLiteral("1");
    TStockInHead stockIn;
    stockIn.unit = kUnit;
    stockIn.no = QStringLiteral("RK250610001");
    stockIn.loadedVersion = 3;
    // A save claims, then stamps the rows as saved; a row delete only claims.
    const struct {
        const char* what;
        QString batch;
        const char* table;
        int versionWrites;
    } cases[] = {{"order", ModifiedOrderMsText(paper, paper.no, {saved}), "aIndent", 2},
                 {"receipt", ModifiedReceiptMsText(paper, paper.no, {saved}), "aReceipt", 2},
                 {"stock-in", ModifiedStockInMsText(stockIn, {}), "aAuditor", 2},
                 {"order row delete", DeleteOrderLineMsText(paper, saved.listNo), "aIndent", 1},
                 {"receipt row delete", DeleteReceiptLineMsText(paper, saved.listNo), "aReceipt", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString claim = QStringLiteral(" update ") + c.table + QStringLiteral(" set Doc_Version=4 where ");
        EXPECT_TRUE(c.batch.startsWith(claim)) << c.batch.toStdString();
        EXPECT_TRUE(c.batch.contains(QStringLiteral("coalesce(Doc_Version,0)=3 if @@ROWCOUNT=0 begin RAISERROR(N'") +
                                     kDocumentChangedElsewhere));
        EXPECT_EQ(c.batch.count(QStringLiteral("set Doc_Version=4")), c.versionWrites);
    }
}

// A row deleted in a reopened order or receipt is a change like any other: the other station
// that reopened the document meanwhile can no longer save over it, a station deleting a row
// of a document saved since it was loaded is refused and the row stays, and the deleting
// window's own next save still goes through.
TEST_F(DocumentVersionTest, DeletingARowMovesTheDocumentsVersion) {
    const struct {
        const char* what;
        QString (*save)(QSqlDatabase, const TOrderHead&, const QList<TOrderLine>&);
        std::function<std::unique_ptr<TPurchaseDocWindow>(const QString& no)> reopen;
        const char* table;
    } kinds[] = {
        {"order", SaveNewOrder,
         reopenOrder,
         "aIndent"},
        {"receipt", SaveNewReceipt,
         reopenReceipt,
         "aReceipt"},
    };
    // A row of the window deleted through 删除一行 from within the grid, answering yes; what
    // the window said.
    const auto deleteRow = [this](TPurchaseDocWindow* w, int row) {
        w->show();
        QTest::keyClick(w->StringGrid1, Qt::Key_Right);   // in the grid, its tools are offered
        w->StringGrid1->setCurrentCell(row - 1, w->col(iNum) - 1);   // the view counts without the title row
        const qsizetype before = t.dialogs.shown.size();
        t.dialogs.answers << IDYES;
        QTest::mouseClick(w->btnDelete, Qt::LeftButton);
        t.dialogs.answers.clear();
        return t.dialogs.texts().mid(before);
    };
    const auto saveQuantity = [this](TPurchaseDocWindow* w, const char* num) {
        w->show();
        w->StringGrid1->SetCells(w->col(iNum), 1, QString::fromLatin1(num));
        w->CalcTotals();
        const qsizetype before = t.dialogs.shown.size();
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        return t.dialogs.texts().mid(before);
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        QList<TOrderLine> lines;
        for (const char* goods : {"01010001", "01010002", "01010003"}) {
            TOrderLine l = paperLine();
            l.rowNo = int(lines.size()) + 1;
            l.goods = QString::fromLatin1(goods);
            lines << l;
        }
        const QString no = k.save(MainDatabase(), paperHead(), lines);
        const QString quantities = QStringLiteral("select In_Num from ") + QLatin1String(k.table) + QStringLiteral(" order by RowNo");
        const auto deleting = k.reopen(no), other = k.reopen(no);
        EXPECT_FALSE(deleteRow(deleting.get(), 3).contains(kDocumentChangedElsewhere));
        EXPECT_EQ(QueryRows(quantities), (QStringList{"5", "5"}));
        EXPECT_TRUE(saveQuantity(other.get(), "9").contains(kDocumentChangedElsewhere));
        EXPECT_EQ(QueryRows(quantities), (QStringList{"5", "5"}));
        EXPECT_FALSE(saveQuantity(deleting.get(), "7").contains(kDocumentChangedElsewhere));
        EXPECT_EQ(QueryRows(quantities), (QStringList{"7", "5"}));

        const auto stale = k.reopen(no);
        EXPECT_FALSE(saveQuantity(k.reopen(no).get(), "6").contains(kDocumentChangedElsewhere));
        EXPECT_TRUE(deleteRow(stale.get(), 2).contains(kDocumentChangedElsewhere));
        EXPECT_FALSE(stale->StringGrid1->Cells(stale->col(iList_No), 2).isEmpty()) << "the row stays in the grid";
        EXPECT_EQ(QueryRows(quantities), (QStringList{"6", "5"})) << "the row stays";
        Exec(QStringLiteral("delete from ") + QLatin1String(k.table));
    }
}
