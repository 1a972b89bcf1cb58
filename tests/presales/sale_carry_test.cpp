// A sale filled from a quotation, a contract or a reservation through the sales window's
// function menu and the document's query, and saved with F5, on a fresh embedded database.
#include "common/button_edit.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "config/config_services.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "presales/presale_query.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/sales/sale_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/failure_shots.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace sale_fixture;

namespace {
class SaleCarry : public ShellTest {
protected:
    void SetUp() override {
        ExecBound("delete from cComUnit");
        ExecBound("insert into cComUnit(ComUnit_ID,ComUnit_Name,OutBase_Fmt) values('1','总店','XS;YYMM-00001')");
        shop_ = std::make_unique<Shop>();
        DBVarObj->LoadNumberFormats();
        MVars->LogDate = QDate(2024, 3, 5);
        MVars->LogDateText = QStringLiteral("2024-03-05");
        DBVarObj->LoadOperator("ADMIN");
        CurOperator.OperatorName = QStringLiteral("张三");
        for (bool* p : {&CurOperator.P1, &CurOperator.P2, &CurOperator.P3, &CurOperator.P4, &CurOperator.P5, &CurOperator.P6}) *p = true;
        SysPara.DigitNumOfNum = QStringLiteral("0");
        SysPara.ViewPact = SysPara.ViewHold = QStringLiteral("Y");
        ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('1',1,'主仓库')");
    }
    // A document of the client m001 with one row per goods: (goods, quantity, delivered).
    static void paper(const char* table, const char* number, const QList<std::tuple<QString, double, double>>& rows) {
        const bool quote = QLatin1String(table) == QLatin1String("aOutPrice");
        const QString doc = quote ? QStringLiteral("Price") : QLatin1String(table).mid(1);
        const QString delivered = quote ? QString() : QLatin1String(table) == QLatin1String("aPact") ? QStringLiteral(",Deliver_Num") : QStringLiteral(",OutH_Num");
        int row = 0;
        for (const auto& [goods, qty, done] : rows) {
            ++row;
            QVariantList values{SqlValue(QStringLiteral("select coalesce(max(List_No),0)+1 from ") + table).toInt(),
                                QString::fromLatin1(number), row, goods, qty};
            if (!quote) values << done;
            ASSERT_TRUE(ExecBound(QStringLiteral("insert into ") + table + QStringLiteral("(ComUnit_ID,List_No,") + doc +
                                             QStringLiteral("_No,RowNo,Material_ID,") + doc + QStringLiteral("_Num") + delivered +
                                             QStringLiteral(",oBizType_ID,ClientType_ID,Client_ID2,Retail_Price,Out_Agio,UnitPrice,") +
                                             (quote ? QStringLiteral("Price_Name") : QStringLiteral("Duty_Name")) +
                                             QStringLiteral(",Remark,Input_Man) values('1',?,?,?,?,?") + (quote ? QString() : QStringLiteral(",?")) +
                                             QStringLiteral(",2,'01','m001',10,0.9,9,'李经理','按合同送货','张三')"),
                                         values));
        }
        if (QLatin1String(table) == QLatin1String("aHold")) {
            ASSERT_TRUE(ExecBound(QStringLiteral("update aHold set StorePos_ID=1,Hold_Days=5,Hold_State='N'")));
        }
    }
    TOutMemo_F* open() {
        w_.reset(OpenOutMemo('N'));
        w_->resize(1024, 700);
        w_->show();
        return w_.get();
    }
    // The menu item, then in its query the document `number` (in the column `field`) brought back.
    void bringBack(QAction* item, const char* field, const char* number) {
        ASSERT_TRUE(item->isVisible() && item->isEnabled());
        QTimer::singleShot(0, [this, field, number] {
            auto* q = qobject_cast<TPresaleQry*>(QApplication::activeModalWidget());
            ASSERT_NE(q, nullptr) << "no query showing";
            emit q->bAppend->clicked();
            const TResultModel* m = q->dxDBGrid1->Model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->RawText(r, m->FieldIndex(QLatin1String(field))).trimmed() == QLatin1String(number))
                    q->dxDBGrid1->setCurrentIndex(m->index(r, q->dxDBGrid1->VisibleColumnsInOrder().value(0)));
            queryTitle = q->windowTitle();
            FailureShot(q, QStringLiteral("presales_bring_back_%1").arg(QLatin1String(field)));
            t.dialogs.answers << IDYES;   // 确实要将 … 回带吗？
            q->btnGetInfor->click();
            if (q->isVisible()) q->close();
        });
        item->trigger();
    }
    void save() {
        t.dialogs.answers << IDYES << IDYES;   // whatever the save asks is confirmed
        QTest::keyClick(w_->StringGrid1, Qt::Key_F5);
    }
    QString at(GridRole role, int row) const { return w_->StringGrid1->Cells(w_->col(role), row); }
    QStringList rows(int count) const {
        QStringList out;
        for (int r = 1; r <= count; ++r)
            out << at(iID, r) + '|' + at(iNum, r) + '|' + at(iUnitPrice, r) + '|' + at(iAgio, r) + '|' + at(iOutPrice, r);
        return out;
    }

    std::unique_ptr<Shop> shop_;
    std::unique_ptr<TOutMemo_F> w_;
    QString queryTitle;
};
}  // namespace

// A contract with 4 of its first row delivered: the sale takes the client, handler and remark
// and what is left of each row; delivering all of it completes the contract and links the sale.
TEST_F(SaleCarry, AContractBringsWhatIsLeftAndItsDeliveryCompletesIt) {
    paper("aPact", "HT01", {{kG, 10, 4}, {kV, 5, 0}});
    TOutMemo_F* w = open();
    bringBack(w->NInforPact, "Pact_No", "HT01");
    EXPECT_EQ(queryTitle, "合同查询");
    EXPECT_EQ(rows(2), QStringList({kG + "|6|10.00|0.9|9.00", kV + "|5|10.00|0.9|9.00"}));
    EXPECT_EQ(at(iID, 3), "");
    EXPECT_EQ(w->eClient_ID2->text(), "m001");
    EXPECT_EQ(w->eClient_Name->text(), "王芳");
    EXPECT_EQ(w->eHandle_Man->text(), "李经理");
    EXPECT_EQ(w->eRemark->toPlainText(), "按合同送货");
    EXPECT_EQ(w->eoBizType_ID->text(), "2");
    EXPECT_TRUE(w->pPactHold->isVisible());
    EXPECT_EQ(w->lPaper_No->text(), "合同编号");
    EXPECT_EQ(w->ePaper_No->text(), "HT01");
    EXPECT_TRUE(w->btnOK->isEnabled());
    FailureShot(w, QStringLiteral("presales_sale_from_contract"));
    save();
    ASSERT_FALSE(w->SavedNo.isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(Value("select list(cast(Deliver_Num as integer) || Pact_State, ',') from (select * from aPact order by RowNo)").toString(), "10E,5E");
    EXPECT_EQ(Value("select count(*) from aPact where Deliver_Date>'1900-01-01'").toInt(), 2);
    EXPECT_EQ(Value("select max(Pact_No) from aOutMemo where OutBase_No=?", {w->SavedNo}).toString().trimmed(), "HT01");

    // A contract whose state still offers it with nothing left to deliver: the grid and the
    // fields taken from a contract stay empty, and the sale names no contract.
    ASSERT_TRUE(ExecBound("update aPact set Pact_State='G'"));
    bringBack(w->NInforPact, "Pact_No", "HT01");
    EXPECT_EQ(at(iID, 1), "");
    EXPECT_EQ(w->eClient_ID2->text(), "");
    EXPECT_FALSE(w->pPactHold->isVisible());
}

// However a member's rows come into the sale (from a quotation, a contract or a reservation),
// each is stored with its discount and the points of its amount, and the sale's shopping points
// are their sum.  Quantities are shown whole: the discount keeps its places all the same.
TEST_F(SaleCarry, BroughtBackRowsAreStoredWithThePointsOfTheirAmounts) {
    SysPara.PermitOut = QStringLiteral("Y");
    SysPara.ScoreRate = QStringLiteral("2");
    ApplyDigitFormats();
    const struct {
        const char *table, *field, *number;
        QAction* TOutMemo_F::*item;
    } papers[] = {{"aOutPrice", "Price_No", "BJ1", &TOutMemo_F::NInforOutPrice},
                  {"aPact", "Pact_No", "HT1", &TOutMemo_F::NInforPact},
                  {"aHold", "Hold_No", "YL1", &TOutMemo_F::NInforHold}};
    for (const auto& p : papers) {
        SCOPED_TRACE(p.table);
        paper(p.table, p.number, {{kG, 1, 0}, {kV, 3, 0}});
        TOutMemo_F* w = open();
        bringBack(w->*p.item, p.field, p.number);
        ASSERT_EQ(rows(2), QStringList({kG + "|1|10.00|0.9|9.00", kV + "|3|10.00|0.9|9.00"}));
        EXPECT_EQ(at(iScore, 1) + '/' + at(iScore, 2), "4.50/13.50");
        EXPECT_EQ(w->eIndividual_Integral->text(), "18.00");
        save();
        ASSERT_FALSE(w->SavedNo.isEmpty()) << Messages().join('|').toStdString();
        for (const auto& [goods, points] : {std::pair{kG, 4.5}, {kV, 13.5}})
            EXPECT_DOUBLE_EQ(Value("select sum(Score_Amt) from aOutMemo where OutBase_No=? and Material_ID=?", {w->SavedNo, goods}).toDouble(),
                             points);
        EXPECT_DOUBLE_EQ(Value("select Individual_Integral from aOutMemo where OutBase_No=? and RowNo=1", {w->SavedNo}).toDouble(), 18);
        EXPECT_EQ(Value("select list(distinct cast(Out_Agio as numeric(5, 2))) from aOutMemo where OutBase_No=?", {w->SavedNo}).toString(),
                  "0.90");
    }
}

// A reservation fixes the sale's warehouse; the reserved column leaves the reservation itself
// out; the delivery counts against it.
TEST_F(SaleCarry, AReservationFixesTheWarehouseAndCountsOnlyOtherReservations) {
    paper("aHold", "YL1", {{kG, 4, 1}});
    paper("aHold", "YL2", {{kG, 2, 0}});
    SysPara.PermitOut = QStringLiteral("Y");
    TOutMemo_F* w = open();
    bringBack(w->NInforHold, "Hold_No", "YL1");
    EXPECT_EQ(queryTitle, "预留查询");
    EXPECT_EQ(rows(1), QStringList{kG + "|3|10.00|0.9|9.00"});
    EXPECT_EQ(at(iHold_Num, 1), "2") << "only YL2 is held from the sale";
    EXPECT_EQ(w->eStorePos_ID->text(), "1");
    EXPECT_FALSE(w->eStorePos_ID->isEnabled());
    EXPECT_EQ(w->lPaper_No->text(), "预留单号");
    save();
    ASSERT_FALSE(w->SavedNo.isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(Value("select cast(OutH_Num as integer) || Hold_State from aHold where Hold_No='YL1'").toString(), "4E");
}

// A quotation is taken whole and marked sold by the sale; the link items are offered by the
// unit's switches, after 新建 and before 取消, and never in a return.
TEST_F(SaleCarry, AQuotationIsMarkedSoldAndTheItemsFollowTheSwitches) {
    paper("aOutPrice", "BJ1", {{kG, 2, 0}, {kV, 3, 0}});
    SysPara.OutViewAgio = QStringLiteral("Y");
    SysPara.CacuAgio = QStringLiteral("N");
    TOutMemo_F* w = open();
    ASSERT_TRUE(w->eTotalOut_Agio->isVisible());
    // Another sales window ticked 自动算折扣 meanwhile: the bring-back ticks it here too, and the
    // window then derives discounts itself, so its total discount is no longer offered.
    SysPara.CacuAgio = QStringLiteral("Y");
    bringBack(w->NInforOutPrice, "Price_No", "BJ1");
    EXPECT_TRUE(w->cbCacuAgio->isChecked());
    EXPECT_FALSE(w->eTotalOut_Agio->isVisible());
    EXPECT_EQ(queryTitle, "报价单查询");
    EXPECT_EQ(rows(2), QStringList({kG + "|2|10.00|0.9|9.00", kV + "|3|10.00|0.9|9.00"}));
    EXPECT_EQ(w->lPaper_No->text(), "报价单号");
    save();
    ASSERT_FALSE(w->SavedNo.isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(Value("select list(distinct trim(Price_State)) from aOutPrice").toString(), "E");
    EXPECT_EQ(Value("select max(Price_No) from aOutMemo where OutBase_No=?", {w->SavedNo}).toString().trimmed(), "BJ1");

    w->btnCancelClick();
    EXPECT_FALSE(w->NInforOutPrice->isEnabled());
    w->btnAddClick();
    EXPECT_TRUE(w->NInforOutPrice->isEnabled());

    const struct {
        char kind;
        const char *pact, *hold;
        bool quote, contract, reservation;
    } cases[] = {{'N', "Y", "N", true, true, false}, {'N', "N", "Y", true, false, true}, {'Y', "Y", "Y", false, false, false}};
    for (const auto& c : cases) {
        SysPara.ViewPact = QString::fromLatin1(c.pact);
        SysPara.ViewHold = QString::fromLatin1(c.hold);
        std::unique_ptr<TOutMemo_F> other(OpenOutMemo(c.kind));
        EXPECT_EQ(other->NInforOutPrice->isVisible(), c.quote) << c.kind << c.pact << c.hold;
        EXPECT_EQ(other->NInforPact->isVisible(), c.contract) << c.kind << c.pact << c.hold;
        EXPECT_EQ(other->NInforHold->isVisible(), c.reservation) << c.kind << c.pact << c.hold;
    }
}
