// The contract window and the contract and quotation queries, driven by keys on a fresh
// embedded database.
#include "presales/contract_window.h"
#include "presales/quotation_query.h"
#include "presales/quotation_window.h"

#include "common/button_edit.h"
#include "common/result_grid.h"
#include "printing/preview.h"
#include "tests/common/modal_driver.h"
#include "tests/presales/presale_shop.h"

#include <QLabel>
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
