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
         [](const QString& no) {
             auto w = std::make_unique<TInDent_F>();
             EXPECT_TRUE(w->LoadOrder('E', no));
             return std::unique_ptr<TPurchaseDocWindow>(std::move(w));
         },
         "select In_Num from aIndent"},
        {"receipt", [] { return SaveNewReceipt(MainDatabase(), paperHead(), {paperLine()}); },
         [](const QString& no) {
             auto w = std::make_unique<TReceipt_F>();
             EXPECT_TRUE(w->LoadReceipt('E', no));
             return std::unique_ptr<TPurchaseDocWindow>(std::move(w));
         },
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
    const struct {
        const char* what;
        QString batch;
        const char* table;
    } cases[] = {{"order", ModifiedOrderMsText(paper, paper.no, {saved}), "aIndent"},
                 {"receipt", ModifiedReceiptMsText(paper, paper.no, {saved}), "aReceipt"},
                 {"stock-in", ModifiedStockInMsText(stockIn, {}), "aAuditor"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString claim = QStringLiteral(" update ") + c.table + QStringLiteral(" set Doc_Version=4 where ");
        EXPECT_TRUE(c.batch.startsWith(claim)) << c.batch.toStdString();
        EXPECT_TRUE(c.batch.contains(QStringLiteral("coalesce(Doc_Version,0)=3 if @@ROWCOUNT=0 begin RAISERROR(N'") +
                                     kDocumentChangedElsewhere));
        EXPECT_EQ(c.batch.count(QStringLiteral("set Doc_Version=4")), 2) << "claimed, then stamped on the rows as saved";
    }
}
