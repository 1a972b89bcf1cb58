// The sales window's header and footer over a small drugstore: the client type and client pickers with
// what the client brings, the client's debts and their export, the warehouse's stock column
// and where Enter moves, and the discount and tax set for all rows, on a fresh embedded database.
#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "platform/workbook_reader.h"
#include "sales/client_debts_panel.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/common/modal_driver.h"
#include "tests/sales/sale_fixture.h"
#include "tests/support/failure_shots.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace sale_fixture;

namespace {
// Types the text into the picker's search box and takes the first row it lists with Enter.
void pickTyped(const QString& text) {
    WhenShown<TPopCode_F>([text](TPopCode_F* f) {
        QTest::keyClicks(f->Edit_Code, text);
        QTest::keyClick(f->DBGrid_Code, Qt::Key_Return);
    });
}

class OutMemoHeaderTest : public ::testing::Test {
protected:
    OutMemoHeaderTest() {
        exec("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('1',1,'主仓库')");
        exec("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('1',2,'二号仓')");
        for (const char* type : {"01", "02"})
            if (Value("select count(*) from cClientType where ClientType_ID=?", {type}).toInt() == 0)
                exec("insert into cClientType(ClientType_ID,ClientType_Name) values(?,?)",
                     {type, type == QLatin1String("01") ? QStringLiteral("个人客户") : QStringLiteral("分店")});
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        for (bool* p : {&CurOperator.P1, &CurOperator.P2, &CurOperator.P3, &CurOperator.P4, &CurOperator.P5, &CurOperator.P6}) *p = true;
        SysPara.DigitNumOfNum = QStringLiteral("0");
        SysPara.ViewClientOwe = QStringLiteral("Y");
        SysPara.ClientRemark = QStringLiteral("Y");
        SysPara.ViewReceiveMan = QStringLiteral("Y");
        SysPara.ViewBizType = QStringLiteral("Y");
        // 王芳 (m001) buys at 0.9 and has a remark; 李强 gives the stored default discount.
        exec("update aClient set C_Abbr='WF',Agio_Rate=0.9,Remark='只收现金',Receive_Man='王建国' where Client_ID='m001'");
        AddClient(QStringLiteral("c002"), QStringLiteral("李强"));
        exec("update aClient set C_Abbr='LQ',Agio_Rate=0 where Client_ID='c002'");
        exec("update aClient set Code_Status='使用'");
    }
    TOutMemo_F* open() {
        w_.reset(OpenOutMemo('N'));
        w_->resize(1024, 700);
        w_->show();
        return w_.get();
    }
    // A saved sale of m001 whose amount received differs from the amount due by `owed`.
    QString owedSale(double qty, double owed, const QString& date = QStringLiteral("2024-03-05")) {
        TSaleDoc d = Sale({Line(kV, qty, 10)}, QStringLiteral("m001"));
        d.realAmt = QString::number(d.shouldAmt.toDouble() - owed);
        d.outDate = date;
        return SaveSale(t.db(), d);
    }
    QString at(GridRole role, int row) const { return w_->StringGrid1->Cells(w_->col(role), row); }

    TestDatabase t;
    Shop shop;
    std::unique_ptr<TOutMemo_F> w_;
};
}  // namespace

// Type 01, then 王芳 found by her short code: her discount, remark, points balance, card,
// salesperson and receiver fill, and the debts panel lists this unit's unsettled documents of
// hers (a prepayment as a negative debt) ordered by debt, with their sum and count.
TEST_F(OutMemoHeaderTest, AClientPickedByAbbreviationBringsHerTermsAndHerDebts) {
    const QString owed = owedSale(3, 12), prepaid = owedSale(1, -5, QStringLiteral("2024-03-06"));
    owedSale(2, 4);   // settled elsewhere: this one moves to another unit
    const QString other = Value("select max(OutBase_No) from aOutMemo").toString();
    exec("update aOutMemo set ComUnit_ID='2' where OutBase_No=?", {other});
    owedSale(1, 0);   // paid in full
    exec("update aOutMemo set Balance_Integral=7 where Client_ID2='m001' and RowNo=1 and OutBase_No=?", {owed});

    TOutMemo_F* w = open();
    w->eClientType_ID->clear();
    WhenShown<TPopCode_F>([](TPopCode_F* f) {
        QTest::keyClicks(f->Edit_Code, QStringLiteral("01"));
        QTest::keyClick(f->DBGrid_Code, Qt::Key_Return);
    });
    w->eClientType_ID->Button->click();
    EXPECT_EQ(w->eClientType_ID->text(), "01");
    EXPECT_EQ(w->eClientType_Name->text(), Value("select ClientType_Name from cClientType where ClientType_ID='01'").toString());
    EXPECT_EQ(w->eClient_ID2->text(), "") << "another type empties the client";

    pickTyped(QStringLiteral("WF"));
    w->eClient_ID2->Button->click();
    EXPECT_EQ(w->eClient_ID2->text(), "m001");
    EXPECT_EQ(w->eClient_Name->text(), "王芳");
    EXPECT_EQ(w->eLeaguer_Card->text(), "Cm001");
    EXPECT_EQ(w->eTotalOut_Agio->text(), "0.9");
    EXPECT_EQ(w->eClient_Remark->text(), "只收现金");
    EXPECT_EQ(w->eReceive_Man->text(), "王建国");
    EXPECT_EQ(w->eBeginBalance->text(), "7.00");

    TClientDebtsPanel* p = w->pClientOwe;
    ASSERT_TRUE(p->isVisible());
    TResultModel* m = p->DBGridClientOwe->Model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->Text(0, m->FieldIndex("OutBase_No")), prepaid) << "ordered by debt: the prepayment first";
    EXPECT_EQ(m->Text(1, m->FieldIndex("OutBase_No")), owed);
    EXPECT_EQ(p->eClientOweSum->text(), "7.00");
    EXPECT_EQ(p->lOweCount->text(), "共 2 次");
    EXPECT_TRUE(p->NCollect->isEnabled());
    FailureShot(w, QStringLiteral("w4_header_debts"));

    // The export writes the listed rows.
    QTemporaryDir dir;
    const QString file = dir.filePath("owe.xlsx");
    QTimer::singleShot(0, [file] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->selectFile(file);
        QMetaObject::invokeMethod(dlg, "accept");
    });
    p->NXls->trigger();
    QList<QStringList> rows;
    QString error;
    ASSERT_TRUE(ReadFirstSheet(file, 12, 12, rows, error)) << error.toStdString();
    QStringList numbers;
    for (const QStringList& r : rows)
        for (const QString& c : r)
            if (c == owed || c == prepaid) numbers << c;
    EXPECT_EQ(numbers, (QStringList{prepaid, owed}));

    // Without a client the panel goes; a client without debts shows none.
    w->eClient_ID2->clear();
    EXPECT_FALSE(p->isVisible());
    pickTyped(QStringLiteral("LQ"));
    w->eClient_ID2->Button->click();
    EXPECT_EQ(w->eClient_ID2->text(), "c002");
    EXPECT_EQ(w->eTotalOut_Agio->text(), "1.0") << "a client discount of 0 gives the stored default";
    EXPECT_FALSE(p->isVisible());
}

// The client picker wants a type first; each kind of document lists only its own clients.
TEST_F(OutMemoHeaderTest, TheClientPickerKeepsInternalClientsOutAndWantsAType) {
    TOutMemo_F* w = open();
    w->eClientType_ID->clear();
    w->eClient_ID2->Button->click();
    EXPECT_EQ(t.dialogs.texts(), QStringList{"请先选择客户类别"});

    const struct {
        char kind;
        const char* condition;
    } cases[] = {
        {'N', " and ((ClientType_ID<>'00') and (ClientType_ID<>'02') and (ClientType_ID<>'04')) "},
        {'Y', " and ClientType_ID<>'00' "},
        {'D', " and (ClientType_ID='02' or ClientType_ID='04') "},
    };
    for (const auto& c : cases) {
        TOutMemo_F doc(c.kind);
        EXPECT_EQ(doc.ClientTypeFilter(), QString::fromLatin1(c.condition)) << c.kind;
    }
    // A branch client is not offered to a sale even when its type is typed in.
    AddClient(QStringLiteral("b001"), QStringLiteral("城东分店"));
    exec("update aClient set ClientType_ID='02',Code_Status='使用' where Client_ID='b001'");
    w->eClientType_ID->setText(QStringLiteral("01"));
    QStringList listed;
    WhenShown<TPopCode_F>([&listed](TPopCode_F* f) {
        TResultModel* m = f->DBGrid_Code->Model();
        for (int r = 0; r < m->rowCount(); ++r) listed << m->Text(r, m->FieldIndex("Client_ID"));
    });
    w->eClient_ID2->Button->click();
    EXPECT_FALSE(listed.contains("b001"));
    EXPECT_TRUE(listed.contains("m001"));
}

// A new header warehouse rewrites every goods row's warehouse and stock; Enter walks the header.
TEST_F(OutMemoHeaderTest, TheHeaderWarehouseGivesEveryRowItsStockAndEnterWalksTheHeader) {
    stock_fixture::AddBatch(kV, 4, "2024-02-01", 2);
    TOutMemo_F* w = open();
    // A row as a picker leaves it.
    w->StringGrid1->SetCells(w->col(iID), 1, kV);
    w->StringGrid1->SetCells(w->col(iName), 1, QStringLiteral("维生素C片"));
    w->eStorePos_ID->setText(QStringLiteral("2"));
    EXPECT_EQ(w->StringGrid1->Cells(w->col(iRemain_Num), 0), "库存数");
    EXPECT_EQ(at(iRemain_Num, 1), "4");
    EXPECT_EQ(at(iStorePos_ID, 1), "2");
    EXPECT_EQ(at(iStorePos_Name, 1), "二号仓");
    w->eStorePos_ID->clear();
    EXPECT_EQ(w->StringGrid1->Cells(w->col(iRemain_Num), 0), "总库存数");
    EXPECT_EQ(at(iRemain_Num, 1), "24");

    w->eStorePos_ID->setText(QStringLiteral("1"));
    const struct {
        QWidget* from;
        QWidget* to;
    } steps[] = {
        {w->eClientType_ID, w->eClient_ID2},
        {w->eClient_ID2, w->eTotalOut_Agio},
        {w->eCo_Seller, w->eInvoice_No},
        {w->eInvoice_No, w->eAmtMode_ID},
        {w->eAmtMode_ID, w->eoBizType_ID},
        {w->eStorePos_ID, w->eLeaguer_Card},
        {w->eHandle_Man, static_cast<QWidget*>(w->eRemark)},
    };
    for (const auto& s : steps) {
        s.from->setFocus();
        QTest::keyClick(s.from, Qt::Key_Return);
        EXPECT_EQ(w->focusWidget(), s.to) << s.from->objectName().toStdString();
    }
    w->eoBizType_ID->setFocus();
    QTest::keyClick(w->eoBizType_ID, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->StringGrid1);
}

// With invoices numbered per client, a client picked gives the month and her count of this
// unit's documents of the month plus one; a new document takes every shown handler of the
// unit's latest document, and each handler keeps a pick list of what was typed in it.
TEST_F(OutMemoHeaderTest, TheClientsInvoiceNumberAndTheHandlersOfTheLastDocument) {
    SysPara.OutInvoice = QStringLiteral("Y");
    SysPara.ViewChkMan = SysPara.ViewKeepMan = SysPara.ViewAccMan = SysPara.OutReCheckMan = QStringLiteral("Y");
    SysPara.OutViewInvoiceMemo = QStringLiteral("Y");
    owedSale(1, 0, QStringLiteral("2024-03-02"));
    owedSale(1, 0, QStringLiteral("2024-03-31"));
    owedSale(1, 0, QStringLiteral("2024-04-01"));   // another month
    const QString elsewhere = owedSale(1, 0, QStringLiteral("2024-03-10"));
    exec("update aOutMemo set ComUnit_ID='2' where OutBase_No=?", {elsewhere});
    TSaleDoc last = Sale({Line(kV, 1, 10)});   // the unit's latest document, of another client
    last.outName = QStringLiteral("超级管理员");
    last.chkMan = QStringLiteral("质检甲");
    last.keepMan = QStringLiteral("库管乙");
    last.accMan = QStringLiteral("会计丙");
    last.checkMan = QStringLiteral("复核丁");
    last.outDate = QStringLiteral("2024-03-15");
    SaveSale(t.db(), last);

    TOutMemo_F* w = open();
    EXPECT_EQ(w->eHandle_Man->text(), "超级管理员");
    EXPECT_EQ(w->eChk_Man->text(), "质检甲");
    EXPECT_EQ(w->eKeep_Man->text(), "库管乙");
    EXPECT_EQ(w->eAcc_Man->text(), "会计丙");
    EXPECT_EQ(w->eCheck_Man2->text(), "复核丁");
    // The whole handler's name stands beside its button.
    EXPECT_GE(w->eHandle_Man->width(), w->eHandle_Man->fontMetrics().horizontalAdvance(QStringLiteral("超级管理员")) + 30);

    w->ePerOut_Date->setDate(QDate(2024, 3, 20));
    w->eClientType_ID->setText(QStringLiteral("01"));
    pickTyped(QStringLiteral("WF"));
    w->eClient_ID2->Button->click();
    EXPECT_EQ(w->eInvoice_No->text(), "2403003") << "her two documents of March in this unit, then this one";
    w->ePerOut_Date->setDate(QDate(2024, 5, 1));
    pickTyped(QStringLiteral("WF"));
    w->eClient_ID2->Button->click();
    EXPECT_EQ(w->eInvoice_No->text(), "2405001");
    EXPECT_EQ(w->SaleDocument().invoiceNo, "2405001");
    FailureShot(w, QStringLiteral("w4_header_handlers"));

    // A text typed in a pick-list field is offered by its pick list afterwards.
    for (auto [field, typed] : {std::pair{w->eChk_Man, "新质检员"}, {w->eInVoice_Type, "增值税专用发票"}}) {
        ASSERT_TRUE(field->isVisible());
        field->setText(QString::fromUtf8(typed));
        QStringList offered;
        WhenShown<QDialog>([&offered](QDialog* d) {
            for (QListWidget* l : d->findChildren<QListWidget*>())
                for (int i = 0; i < l->count(); ++i) offered << l->item(i)->text();
            d->reject();
        });
        field->Button->click();
        EXPECT_TRUE(offered.contains(QString::fromUtf8(typed))) << offered.join(',').toStdString();
    }
    // Enter in 开票类型 moves on to the next field.
    w->eInVoice_Type->setFocus();
    QTest::keyClick(w->eInVoice_Type, Qt::Key_Return);
    EXPECT_FALSE(w->eInVoice_Type->hasFocus());
}

// In the concise mode the client is picked by name: she brings her code, card (looked up as
// typed), salesperson, receiver and debts, but not her discount or remark.
TEST_F(OutMemoHeaderTest, TheConciseClientNamePickerBringsTheClientWithoutHerTerms) {
    SysPara.SysModel = 1;
    owedSale(3, 12);
    TOutMemo_F* w = open();
    ASSERT_TRUE(w->mClient_Name->isVisible());
    ASSERT_FALSE(w->eClient_ID2->isVisible());
    w->eClientType_ID->clear();
    w->mClient_Name->Button->click();
    EXPECT_EQ(t.dialogs.texts(), QStringList{"请先选择客户类别"});
    w->eClientType_ID->setText(QStringLiteral("01"));
    pickTyped(QStringLiteral("WF"));
    w->mClient_Name->Button->click();
    EXPECT_EQ(w->eClient_ID2->text(), "m001");
    EXPECT_EQ(w->mClient_Name->text(), "王芳");
    EXPECT_EQ(w->eLeaguer_Card->text(), "Cm001");
    EXPECT_EQ(w->eReceive_Man->text(), "王建国");
    EXPECT_EQ(w->eTotalOut_Agio->text(), "1.0") << "her discount is the code picker's to bring";
    EXPECT_EQ(w->eClient_Remark->text(), "");
    EXPECT_TRUE(w->pClientOwe->isVisible());
    EXPECT_EQ(w->pClientOwe->eClientOweSum->text(), "12.00");
    FailureShot(w, QStringLiteral("w4_header_concise_client"));
}

// 设置 beside the total discount puts it on every goods row and re-prices them and the totals;
// values that are no discount are refused with the rows as they were, as are tax rates that
// are no number; an empty tax rate sets 0.
// With the last sale price first, a client picked after the rows gives them her last prices:
// amounts and points follow at once.
TEST_F(OutMemoHeaderTest, APickedClientsLastPricesRepriceTheRowsWithTheirPoints) {
    owedSale(1, 0);   // 维生素C片 to 王芳 at 10
    SysPara.PriorSalePrice = QStringLiteral("Y");
    SysPara.PriorPriceGet = QStringLiteral("Y");
    TOutMemo_F* w = open();
    for (const auto& [role, text] : {std::pair{iID, kV}, {iName, QStringLiteral("维生素C片")}, {iNum, QStringLiteral("2")},
                                     {iUnitPrice, QStringLiteral("20.00")}, {iAgio, QStringLiteral("1")}})
        w->StringGrid1->SetCells(w->col(role), 1, text);
    w->CalcAllRowPoints();
    w->CalcTotals(true);
    ASSERT_EQ(at(iAmt, 1) + '/' + at(iScore, 1), "40.00/40.00");

    pickTyped(QStringLiteral("WF"));
    w->eClient_ID2->Button->click();
    ASSERT_EQ(w->eClient_ID2->text(), "m001");
    EXPECT_EQ(at(iLastPrice, 1) + '/' + at(iUnitPrice, 1), "10.00/10.00");
    EXPECT_EQ(at(iAmt, 1) + '/' + at(iScore, 1), "20.00/20.00");
    EXPECT_EQ(w->eOShould_Amt->text() + '/' + w->eIndividual_Integral->text(), "20.00/20.00");
}

TEST_F(OutMemoHeaderTest, SettingTheDiscountAndTaxForAllRowsRepricesEveryRow) {
    SysPara.OutMemoTax = QStringLiteral("Y");
    TOutMemo_F* w = open();
    const auto row = [w](int r, const QString& goods, const char* qty, const char* price) {
        w->StringGrid1->SetCells(w->col(iID), r, goods);
        w->StringGrid1->SetCells(w->col(iName), r, goods == kG ? QStringLiteral("板蓝根颗粒") : QStringLiteral("维生素C片"));
        w->StringGrid1->SetCells(w->col(iNum), r, QLatin1String(qty));
        w->StringGrid1->SetCells(w->col(iUnitPrice), r, QLatin1String(price));
        w->StringGrid1->SetCells(w->col(iAgio), r, QStringLiteral("1"));
    };
    row(1, kG, "1", "10.00");
    row(2, kV, "2", "20.00");
    w->CalcTotals(true);
    ASSERT_EQ(w->eOShould_Amt->text(), "50.00");
    for (QPushButton* b : {w->btnAgio, w->btnSetTax}) b->setEnabled(true);   // as after a goods row

    const struct {
        QLineEdit* field;
        QPushButton* button;
        const char* typed;
        const char* message;
    } refused[] = {
        {w->eTotalOut_Agio, w->btnAgio, "0", "折扣值必须>0！示例：0.88表示打八八折。"},
        {w->eTotalOut_Agio, w->btnAgio, "-0.5", "折扣值必须>0！示例：0.88表示打八八折。"},
        {w->eTotalOut_Agio, w->btnAgio, "abc", "数字格式输入错误！"},
        {w->eOut_Tax, w->btnSetTax, "abc", "数字格式输入错误！"},
    };
    for (const auto& c : refused) {
        t.dialogs.shown.clear();
        c.field->setText(QString::fromLatin1(c.typed));
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(t.dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.typed;
        EXPECT_EQ(at(iAgio, 1), "1");
        EXPECT_EQ(w->eOShould_Amt->text(), "50.00");
    }

    t.dialogs.shown.clear();
    w->eTotalOut_Agio->setText(QStringLiteral("0.85"));
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(w->btnAgio, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.texts(), QStringList{"当前单据的所有折扣都将被设置为0.85，继续吗？"});
    EXPECT_EQ(at(iAgio, 1), "0.85");
    EXPECT_EQ(at(iAgio, 2), "0.85");
    EXPECT_EQ(at(iOutPrice, 2), "17.00");
    EXPECT_EQ(w->eOShould_Amt->text(), "42.50");
    EXPECT_EQ(at(iAgio, 3), "") << "rows without goods stay empty";

    w->eOut_Tax->clear();
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(w->btnSetTax, Qt::LeftButton);
    EXPECT_EQ(w->eOut_Tax->text(), "0");
    EXPECT_EQ(at(iTax_Rate, 1), "0");
    w->eOut_Tax->setText(QStringLiteral("10"));
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(w->btnSetTax, Qt::LeftButton);
    EXPECT_EQ(at(iTax_Rate, 2), "10");
    EXPECT_EQ(w->eOShould_Amt->text(), "46.75");

    // Under the restriction 设置 refuses and changes nothing.
    CurOperator.WO = true;
    t.dialogs.shown.clear();
    w->eTotalOut_Agio->setText(QStringLiteral("0.5"));
    QTest::mouseClick(w->btnAgio, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.texts(), QStringList{"权限不够，禁止修改销售单价和打折，请与超级管理员联系"});
    EXPECT_EQ(at(iAgio, 1), "0.85");
    FailureShot(w, QStringLiteral("w4_discounts"));
}

// 自动算折扣 belongs to its window: ticking it in one leaves another open window as it was,
// and hides the total discount where it is ticked.
TEST_F(OutMemoHeaderTest, AutomaticDiscountIsTheWindowsOwn) {
    SysPara.OutViewAgio = QStringLiteral("Y");
    SysPara.CacuAgio = QStringLiteral("N");
    TOutMemo_F* w = open();
    TOutMemo_F other('N');
    other.cbCacuAgio->click();
    EXPECT_TRUE(other.CacuAgio);
    EXPECT_TRUE(other.eTotalOut_Agio->isHidden());
    EXPECT_FALSE(w->CacuAgio);
    EXPECT_FALSE(w->eTotalOut_Agio->isHidden());
    EXPECT_FALSE(SysPara.CacuAgio.on());
}

// 收欠款 and 浏览出库单 of the debts menu reopen the focused document in the sales window, unless
// the panel's window reopens it its own way: then that alone, once, in the item's mode, and a
// change it saved lists the debts again.
TEST_F(OutMemoHeaderTest, TheDebtsMenuReopensInTheSalesWindowUnlessTheWindowReopensItsOwnWay) {
    const QString owed = owedSale(3, 12);
    TClientDebtsPanel p;
    p.ShowClientDebts(QStringLiteral("m001"));
    ASSERT_EQ(p.DBGridClientOwe->RecordCount(), 1);
    p.DBGridClientOwe->setCurrentIndex(p.DBGridClientOwe->Model()->index(0, 0));
    int changes = 0;
    QObject::connect(&p, &TClientDebtsPanel::DocumentChanged, [&changes] { ++changes; });
    const struct { QAction* item; char mode; } items[] = {{p.NCollect, 'Q'}, {p.NBrowse, '0'}};
    for (const auto& i : items) {
        SCOPED_TRACE(i.mode);
        p.SetDocumentReopener(nullptr);
        QString shown;
        QTimer::singleShot(0, [this, &shown] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown = QString::fromLatin1(w->metaObject()->className());
                t.dialogs.answers << IDNO;   // 数据尚未保存，要保存吗？
                w->close();
            }
        });
        i.item->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(shown, "TOutMemo_F");
        EXPECT_EQ(changes, 0);

        QList<std::pair<char, QString>> asked;
        p.SetDocumentReopener([&asked](char mode, const QString& no) {
            asked << std::pair{mode, no};
            return true;
        });
        i.item->trigger();
        EXPECT_EQ(asked, (QList<std::pair<char, QString>>{{i.mode, owed}}));
        EXPECT_EQ(changes, 1);
        changes = 0;
    }
}
