/*
 * Opens the receipt, payment, receivable and payable queries inside the main window and compares
 * what they list with money rows saved through the same services the program uses. SetUp builds
 * one client's history: documents, a receipt that pays and prepays, and an offset that spends the
 * prepayment. Tests run a query with bAppend, read its columns as text and, where sums matter,
 * recompute them from aShouldGet or aSupplierPay. Later tests reopen saved receipts under
 * different operators and read from a damaged table.
 */
#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/sql_transaction.h"
#include "finance/allotment.h"
#include "finance/money_row_queries.h"
#include "finance/receipt_queries.h"
#include "finance/money_rows.h"
#include "finance/supply_in.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"
#include "tests/core/business_rows.h"
#include "tests/finance/receipt_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/damaged_files.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
// Client C1 with two documents; receipt 1 pays the first and prepays the rest, receipt 2
// offsets part of that prepayment against the second; an opening receivable besides.
class MoneyQueries : public ShellTest {
protected:
    void SetUp() override {
        // The pointer is not kept, since the window is reached through Main_F from the next line
        // on. It must exist before the queries open inside it.
        new TMain_F;
        Main_F->resize(1200, 800);
        Main_F->show();
        DBVarObj->LoadOperator("ADMIN");
        AddUnit("1", "总店");
        DBVarObj->CurComUnitID = "1";
        // Set after LoadOperator and before the receipts are saved, so that they are entered under
        // this name. Two tests later act as other operators and depend on the difference.
        CurOperator.OperatorName = "王店长";
        MVars->InputDateText = "2024-01-15";
        InsertRow(t.db(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", "C1"}, {"Client_Name", "张三药店"}});
        document("P2401-00001", 300, "C1");
        document("P2401-00002", 200, "C1");
        document("P2401-00003", 70, "");   // a cash sale: no client name
        // 500 comes in and 300 goes to the first document, so 200 is left as a prepayment. The
        // offset below draws on that amount and therefore has to be saved second.
        Allotment pay = UnitReceipt("C1", 500, 'A');
        pay.rows = {AllotRow{"P2401-00001", "2024-01-15", 300, 300, "F1", "王店长", "", ""}};
        SaveAllotment(MainDatabase(), pay);
        // 200 is offered but just 150 is set against the second document, so 50 of the prepayment
        // remains and the document still owes 50.
        Allotment offset = UnitReceipt("C1", 200, 'B');
        offset.rows = {AllotRow{"P2401-00002", "2024-01-15", 200, 150, "", "王店长", "", ""}};
        SaveAllotment(MainDatabase(), offset);
        // An opening receivable has type 0 and no document number, so the queries by document must
        // pass it over.
        RunSave([](SqlTransaction& tx) {
            MoneyRow opening;
            opening.party = "C1";
            opening.type = 0;
            opening.due = 40;
            InsertMoneyRow(tx, kReceiptSide, "1", opening);
        });
    }
    // Writes a document twice over, as a sales line and as a receivable row with the same number
    // and amount due. The receivables query is tested on how the two agree.
    void document(const QString& no, double due, const QString& client) {
        // Static, so the numbers run on from one test to the next; what matters is that they
        // differ within a test.
        static int order = 0;
        InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", no}, {"Order_ID", ++order}, {"RowNo", 1},
                                       {"Client_ID2", client}, {"Client_Name", client.isEmpty() ? QString() : QString("张三药店")}, {"OShould_Amt", due}, {"OReal_Amt", 0}, {"PerOut_Date", "2024-01-10"}});
        RunSave([&](SqlTransaction& tx) {
            MoneyRow r;
            r.party = client;
            r.due = due;
            r.document = no;
            InsertMoneyRow(tx, kReceiptSide, "1", r);
        });
    }
    template <class W>
    W* open(const QString& opener) {
        // The cast gives null when nothing opened or the window has another class, so callers
        // assert on the result before using it.
        return qobject_cast<W*>(OpenFunctionWindow(opener, nullptr));
    }
    // Reads one field from top to bottom in the order of the rows, so callers who do not care
    // about order sort the result themselves.
    static QStringList column(const TResultGrid* g, const QString& field) {
        const TResultModel* m = g->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->RawText(r, m->FieldIndex(field)).trimmed();
        return out;
    }
};
}  // namespace

TEST_F(MoneyQueries, ReceiptsAreListedByKindAndLeadToTheirRows) {
    auto* q = open<TQryCome_F>("OpenQryCome");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), "来款录入查询");
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 0) << "empty until 查询";
    q->bAppend->click();
    EXPECT_EQ(Messages(), QStringList());
    // Receipt 2 is missing here because it is an offset, which is listed separately.
    EXPECT_EQ(column(q->dxDBGrid1, "ComeNo"), QStringList({"1"}));
    EXPECT_TRUE(q->btnEdit->isEnabled());
    // The columns stand in the list's order, the type second; the receipt's days are days.
    {
        const TResultModel* m = q->dxDBGrid1->Model();
        // The captions are taken in the order the operator sees, which need not be the order of
        // the model's fields.
        QStringList captions;
        for (int c : q->dxDBGrid1->VisibleColumnsInOrder()) captions << m->Caption(c);
        EXPECT_EQ(captions.mid(0, 5), QStringList({"序号", "类别", "来款日期", "客户类别", "客户属性"}));
        EXPECT_EQ(captions.indexOf("客户"), 5) << "the client's code not shown";
        // Ten characters are a bare day such as 2024-01-15; a time of day behind it would make the
        // text longer.
        for (const char* day : {"Come_Date", "Input_Date"}) {
            EXPECT_EQ(m->Text(0, m->FieldIndex(day)).size(), 10) << day << ' ' << m->Text(0, m->FieldIndex(day)).toStdString();
        }
    }
    q->N5->trigger();
    EXPECT_EQ(column(q->dxDBGrid1, "ComeNo"), QStringList({"2"}));
    EXPECT_EQ(column(q->dxDBGrid1, "Come_Type"), QStringList({"预收款"}));
    Main_F->resize(1024, 740);
    Screenshot(q->parentWidget() ? q->parentWidget() : q, "finance_receipt_query");

    // The rows of the offset receipt, whatever their type.
    q->btnBizMemo->click();
    // The linked rows open in a window with a name of its own, found through the main window,
    // whose sub-window wraps the actual query.
    auto* link = qobject_cast<TQrySupplierGet_F*>(Main_F->FindOpenForm("QrySupplierGetLink_F")->widget());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(column(link->dxDBGrid1, "OutListNo"), QStringList({"P2401-00002"}));
    EXPECT_EQ(column(link->dxDBGrid1, "Rid_Amt"), QStringList({"150"})) << "the offset's row, spending the prepayment";

    // 修改 reopens the offset receipt over the query; left without the document, it is saved anew.
    q->N5->trigger();
    // The entry window is modal and btnEditClick returns after it closes, so the handler has to be
    // in place first.
    OnNextModal([](QWidget* w) {
        auto* entry = qobject_cast<TSupplyIn_F*>(w);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->windowTitle(), "修改来款录入明细");
        ASSERT_EQ(entry->dxTreeList1->topLevelItemCount(), 1);
        // Unchecking the one document takes it out of the receipt, and F5 then saves a receipt
        // that pays nothing.
        entry->dxTreeList1->topLevelItem(0)->setCheckState(TSupplyIn_F::lMark, Qt::Unchecked);
        QTest::keyClick(entry, Qt::Key_F5);
    });
    t.dialogs.answers = {IDYES};   // the offered amount not set against anything stays unused
    q->btnEdit->setEnabled(true);
    q->btnEditClick();
    // The 150 paid by the offset has been taken back from the document.
    EXPECT_EQ(SqlValue("select sum(OReal_Amt) from aOutMemo where OutBase_No='P2401-00002'").toDouble(), 0);
    // Saving a modified receipt gives it the next number: receipt 2 is gone and 3 stands in its
    // place.
    EXPECT_EQ(column(q->dxDBGrid1, "ComeNo"), QStringList({"3"})) << "the query shows the receipt as saved";

    // An operator restricted to his own entries sees none of another's.
    CurOperator.VT = true;
    CurOperator.OperatorName = "李四";
    q->bAppend->click();
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 0);
}

TEST_F(MoneyQueries, ReceivablesShowEachDocumentsDuePaidAndOwingAsItsRowsSumThem) {
    auto* q = open<TQryShouldGet_F>("OpenQryShouldGet");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 0);
    q->bAppend->click();
    const QStringList docs = column(q->dxDBGrid1, "OutBase_No");
    // The opening receivable is missing as well, as it has no document.
    EXPECT_EQ(docs.size(), 2) << "the cash sale without a client is never listed";
    const TResultModel* m = q->dxDBGrid1->Model();
    for (int r = 0; r < m->rowCount(); ++r) {
        // Moving the current row refills the second grid, so this has to come before the detail is
        // read.
        q->dxDBGrid1->setCurrentIndex(m->index(r, 0));
        const QString no = m->RawText(r, m->FieldIndex("OutBase_No")).trimmed();
        // Expected sums are taken from the table, not written as constants, so the query is held
        // to the rows however the allotments have split them.
        const auto sum = [&](const char* column) {
            return SqlValue(QString("select sum(%1) from aShouldGet where EarnType_ID=1 and OutListNo=?").arg(column), {no}).toDouble();
        };
        EXPECT_DOUBLE_EQ(m->Value(r, m->FieldIndex("OShould_Amt")).toDouble(), sum("sGet_Amt")) << no.toStdString();
        EXPECT_DOUBLE_EQ(m->Value(r, m->FieldIndex("OReal_Amt")).toDouble(), sum("sReal_Amt")) << no.toStdString();
        EXPECT_DOUBLE_EQ(m->Value(r, m->FieldIndex("Owe_Amt")).toDouble(), sum("sGet_Amt") - sum("sReal_Amt"));
        double detail = 0;
        for (const QString& x : column(q->dxDBGrid2, "sReal_Amt")) detail += x.toDouble();
        EXPECT_DOUBLE_EQ(detail, sum("sReal_Amt")) << "the detail lists the document's type-1 rows";
    }
    // Grouped by client, the group's footer counts and sums the client's documents.
    ASSERT_TRUE(q->dxDBGrid1->GroupPanelVisible());
    // Both documents belong to one client, so the group spans the whole grid: it begins at row 0
    // and ends at the last row.
    q->dxDBGrid1->GroupByField("Client_Name");
    const int last = m->rowCount() - 1;
    ASSERT_TRUE(m->IsGroupLast(last) && m->IsGroupFirst(0));
    EXPECT_EQ(q->dxDBGrid1->GroupFooterText(last, m->FieldIndex("Client_Name")), "记录数 2");
    const double owing = SqlValue("select sum(sGet_Amt - sReal_Amt) from aShouldGet where EarnType_ID=1 and Get_ComName='C1'").toDouble();
    EXPECT_EQ(q->dxDBGrid1->GroupFooterText(last, m->FieldIndex("Owe_Amt")), FormatAmt(owing));
    // A column without a summary leaves its group footer empty.
    EXPECT_EQ(q->dxDBGrid1->GroupFooterText(last, m->FieldIndex("PerOut_Date")), QString());
    Screenshot(q, "finance_receivables_query");
}

TEST_F(MoneyQueries, IncomeRowsByMode) {
    auto* memo = qobject_cast<TQrySupplierGet_F*>(OpenRoleQuery("OpenQrySupplierGetMemo", QString(), nullptr));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->dxDBGrid1->RecordCount(), 0);
    memo->bAppend->click();
    QStringList docs = column(memo->dxDBGrid1, "OutListNo");
    docs.sort();
    // The cash sale of 70 has received no money and stays out, although it is a document too.
    EXPECT_EQ(docs, QStringList({"P2401-00001", "P2401-00002"})) << "type 1 with money only";
    auto* other = qobject_cast<TQrySupplierGet_F*>(OpenRoleQuery("OpenQrySupplierGetOther", QString(), nullptr));
    ASSERT_NE(other, nullptr);
    other->bAppend->click();
    QStringList types = column(other->dxDBGrid1, "EarnType_Name");
    types.sort();
    // The expected names are sorted as well, because code order of Chinese text need not be the
    // order written here.
    QStringList opening{"期初应收款", "预收款项"};
    opening.sort();
    EXPECT_EQ(types, opening);
    EXPECT_FALSE(other->btnSupplyStat->isVisibleTo(other));
    Screenshot(other, "finance_income_query");
}

// The grid and 我想查询 show the receivables' own fields in their order under their captions,
// none of the view's other columns; the seller and the prepayment balance where they belong.
TEST_F(MoneyQueries, IncomeQueriesShowTheirOwnFieldsInOrder) {
    const QStringList head{"序号", "收入类型", "业务单号", "客户类别", "客户属性", "客户编号", "客户"};
    const QStringList amounts{"收款日期", "发票号", "应收金额", "实收金额", "抵消预收金额"};
    const QStringList tail{"欠款", "经手人", "录入人", "录入日期", "备注"};
    // The seller column depends on the setting and the prepayment balance on the kind of query, so
    // the expected lists are put together from common pieces.
    const struct {
        const char* opener;
        const char* viewSeller;
        QStringList captions;
    } cases[] = {
        {"OpenQrySupplierGetMemo", "Y", head + QStringList{"业务员"} + amounts + tail},
        {"OpenQrySupplierGetOther", "N", head + amounts + QStringList{"预收余额"} + tail},
        {"OpenQrySupplierGetMemo", "N", head + amounts + tail},
    };
    for (const auto& c : cases) {
        SysPara.ViewSeller = c.viewSeller;
        auto* q = qobject_cast<TQrySupplierGet_F*>(OpenRoleQuery(c.opener, QString(), nullptr));
        ASSERT_NE(q, nullptr) << c.opener;
        q->bAppend->click();
        ASSERT_GT(q->dxDBGrid1->RecordCount(), 0) << c.opener;
        const TResultModel* m = q->dxDBGrid1->Model();
        QStringList shown, offered;
        for (int col : q->dxDBGrid1->VisibleColumnsInOrder()) shown << m->Caption(col);
        // Item 0 is skipped; from item 1 on, the conditions offered must match the grid's captions
        // one for one.
        for (int i = 1; i < q->eField->count(); ++i) offered << q->eField->itemText(i);
        EXPECT_EQ(shown, c.captions) << c.opener << ' ' << c.viewSeller;
        EXPECT_EQ(offered, c.captions) << c.opener << ' ' << c.viewSeller;
        if (c.captions.contains("预收余额")) {
            Main_F->resize(1024, 740);
            Screenshot(q->parentWidget() ? q->parentWidget() : q, "finance_income_query_columns");
        }
        // The window is closed before the next case: the first and third use the same opener under
        // different settings, and a window left open would still show the old columns.
        q->btnExit->click();
    }
}

TEST_F(MoneyQueries, PaymentsAndPayablesMirrorTheReceiptsAndReceivables) {
    InsertRow(t.db(), "cSupplierCom", {{"ComUnit_ID", "1"}, {"SupplierCom_ID", "S1"}, {"SupplierCom_Name", "华东医药"}});
    int list = 0;
    // These are the purchase counterpart of the sales documents, with a stock-in line and a
    // payable row for each amount.
    for (const auto& [no, due] : {std::pair("I2401-00001", 250.0), std::pair("I2401-00002", 400.0)}) {
        InsertRow(t.db(), "aAuditor", {{"ComUnit_ID", "1"}, {"List_No", ++list}, {"InWare_No", no}, {"aOrder_ID", 1}, {"Material_ID", "G1"},
                                       {"Supplier_Com", "S1"}, {"Should_Amt", due}, {"Real_Amt", 0}, {"In_Date", "2024-01-10"}});
        RunSave([&](SqlTransaction& tx) {
            MoneyRow r;
            r.party = "S1";
            r.due = due;
            r.document = no;
            InsertMoneyRow(tx, kPaymentSide, "1", r);
        });
    }
    Allotment pay = UnitReceipt("S1", 500, 'A');
    // UnitReceipt prepares a receipt, so the side is switched before saving; otherwise the amounts
    // would be booked against a client.
    pay.side = &kPaymentSide;
    pay.rows = {AllotRow{"I2401-00001", "2024-01-15", 250, 250, "", "王店长", "", ""}};
    SaveAllotment(MainDatabase(), pay);   // 250 against the first, 250 prepaid
    // The offset offers the whole prepayment of 250 but sets 100 against the second stock-in. The
    // query later shows 100 as its amount, not 250.
    Allotment offset = UnitReceipt("S1", 250, 'B');
    offset.side = &kPaymentSide;
    offset.rows = {AllotRow{"I2401-00002", "2024-01-15", 400, 100, "", "王店长", "", ""}};
    SaveAllotment(MainDatabase(), offset);

    auto* q = open<TQryGoAmt_F>("OpenQryGoAmt");
    ASSERT_NE(q, nullptr);
    q->bAppend->click();
    EXPECT_EQ(Messages(), QStringList());
    // Payments are numbered apart from receipts: this is number 1 although SetUp has already saved
    // two receipts.
    EXPECT_EQ(column(q->dxDBGrid1, "GoNo"), QStringList({"1"}));
    EXPECT_EQ(column(q->dxDBGrid1, "Go_Type"), QStringList({"经营支出"}));
    // The columns stand in the list's order, the type second; a payment's day is a day.
    const QList<int> shown = q->dxDBGrid1->VisibleColumnsInOrder();
    const TResultModel* listed = q->dxDBGrid1->Model();
    ASSERT_GE(shown.size(), 3);
    // Names are compared in upper case, so the letter case the database returns does not matter.
    EXPECT_EQ(listed->FieldName(shown[0]).toUpper(), "GONO");
    EXPECT_EQ(listed->FieldName(shown[1]).toUpper(), "GO_TYPE");
    EXPECT_EQ(listed->Caption(shown[1]), "类别");
    EXPECT_EQ(listed->FieldName(shown[2]).toUpper(), "GO_DATE");
    EXPECT_EQ(listed->Text(0, shown[2]).size(), 10) << listed->Text(0, shown[2]).toStdString();
    EXPECT_EQ(listed->Text(0, listed->FieldIndex("Input_Date")).size(), 10) << listed->Text(0, listed->FieldIndex("Input_Date")).toStdString();
    q->N5->trigger();
    EXPECT_EQ(column(q->dxDBGrid1, "GoNo"), QStringList({"2"}));
    const TResultModel* goes = q->dxDBGrid1->Model();
    EXPECT_EQ(goes->Value(0, goes->FieldIndex("Go_Amt")).toDouble(), 100) << "an offset keeps what it allotted";
    Screenshot(q, "finance_payment_query");
    q->btnBizMemo->click();
    auto* link = qobject_cast<TQrySupplierPay_F*>(Main_F->FindOpenForm("QrySupplierPayLink_F")->widget());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(column(link->dxDBGrid1, "InListNo"), QStringList({"I2401-00002"}));
    EXPECT_EQ(column(link->dxDBGrid1, "RidMark2"), QStringList({"Y"}));

    auto* need = open<TQryNeedPay_F>("OpenQryNeedPay");
    ASSERT_NE(need, nullptr);
    need->bAppend->click();
    const TResultModel* m = need->dxDBGrid1->Model();
    ASSERT_EQ(m->rowCount(), 2);
    for (int r = 0; r < m->rowCount(); ++r) {
        // As with the receivables, the detail grid follows the current row and has to be moved
        // before it is read.
        need->dxDBGrid1->setCurrentIndex(m->index(r, 0));
        const QString no = m->RawText(r, m->FieldIndex("InWare_No")).trimmed();
        const auto sum = [&](const char* column) {
            return SqlValue(QString("select sum(%1) from aSupplierPay where PayType_ID=1 and InListNo=?").arg(column), {no}).toDouble();
        };
        EXPECT_DOUBLE_EQ(m->Value(r, m->FieldIndex("Should_Amt")).toDouble(), sum("sPay_Amt")) << no.toStdString();
        EXPECT_DOUBLE_EQ(m->Value(r, m->FieldIndex("Real_Amt")).toDouble(), sum("pReal_Amt")) << no.toStdString();
        double detail = 0;
        for (const QString& x : column(need->dxDBGrid2, "pReal_Amt")) detail += x.toDouble();
        EXPECT_DOUBLE_EQ(detail, sum("pReal_Amt")) << "the detail lists the document's payment rows";
    }
    Screenshot(need, "finance_payables_query");
}

// A saved receipt reopens through the protocol: modify under VR and on the operator's own
// receipts when his group is restricted to them; browse under no right at all.
TEST_F(MoneyQueries, SavedReceiptsReopenUnderTheModifyRightAndTheOwnData) {
    AddGroup("G0", {});
    AddGroup("G1", {"VR", "VI"});
    AddGroup("G2", {"VR"});
    AddOperator("0010", "李四", "G0", "");
    AddOperator("0011", "赵五", "G1", "");
    AddOperator("0012", "钱六", "G2", "");
    // Receipt 1 was entered by 王店长, so modifying it fails for want of the right, or for the
    // operator restricted to his own entries. ReopenGoAmt is refused over the right even though
    // SetUp saves no payment, so the right is checked before the document is looked for.
    const struct {
        const char* reopener;
        const char* operatorId;
        char mode;
        const char* opened;    // the window's title, "" none
        const char* message;   // what the operator was told or asked, "" nothing
    } cases[] = {
        {"ReopenSupplyIn", "0010", 'E', "", "权限不够，请与超级管理员联系！"},
        {"ReopenGoAmt", "0010", 'E', "", "权限不够，请与超级管理员联系！"},
        {"ReopenSupplyIn", "0011", 'E', "", "对不起，权限不够，您只能操作以您身份录入的数据！"},
        {"ReopenSupplyIn", "0011", '0', "浏览来款录入明细", ""},
        {"ReopenSupplyIn", "0010", 'Q', "浏览来款录入明细", ""},
        {"ReopenSupplyIn", "0012", 'E', "修改来款录入明细", ""},   // closed as loaded: nothing to save
    };
    for (const auto& c : cases) {
        DBVarObj->LoadOperator(c.operatorId);
        t.dialogs.shown.clear();
        // IDNO stands ready in case closing asks a question. The last case expects no messages,
        // which shows that an unchanged receipt closes without asking.
        t.dialogs.answers = {IDNO};
        QString opened;
        bool hint = false;
        // If the document opens, its window is modal, so this runs inside ReopenDocument. On a
        // refusal there is no such window and the title stays empty.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->windowTitle();
                const auto* pOprHint = w->findChild<QLabel*>("pOprHint");
                hint = pOprHint && pOprHint->isVisibleTo(w);
                if (c.mode == 'E') Screenshot(w, "finance_receipt_modify");
                w->close();
            }
        });
        const bool saved = ReopenDocument(c.reopener, c.mode, "1", "修改");
        // A refusal can return before the timer has fired. It must fire now, because its handler
        // refers to variables that end with this pass of the loop.
        QApplication::processEvents();
        const std::string what = std::string(c.reopener) + " " + c.operatorId + " " + c.mode;
        // Even a successful reopening gives false here, as the window is closed without saving.
        EXPECT_FALSE(saved) << what;
        EXPECT_EQ(opened, QString(c.opened)) << what;
        EXPECT_FALSE(hint) << what << ": a reopened receipt shows no hint";
        EXPECT_EQ(Messages(), *c.message ? QStringList({c.message}) : QStringList()) << what;
    }
}

// A damaged page of the receipts met by 应收查询 is told in Chinese, pointing to 系统修复; the
// engine's words go to the error log only.
TEST_F(MoneyQueries, ADamagedReceiptsPageIsToldInChineseWithTheWayToRepairIt) {
    // The damage is done before the query runs; opening the window still works, since it reads no
    // receivables until bAppend is clicked.
    ASSERT_TRUE(DamageTableOfProgramDatabase("aShouldGet"));
    auto* q = open<TQryShouldGet_F>("OpenQryShouldGet");
    ASSERT_NE(q, nullptr);
    q->bAppend->click();
    QApplication::processEvents();
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(Messages().isEmpty());
    for (const QString& m : Messages())
        EXPECT_EQ(m, "数据库已损坏，无法读取其中的数据！请退出本软件后重新启动，在登录窗口用[系统修复]修复数据库。");
    QFile log(LastErrorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The engine's English words must be in the log, while the exact comparison above keeps them
    // out of the dialogs.
    EXPECT_TRUE(log.readAll().contains("wrong page type"));
}
