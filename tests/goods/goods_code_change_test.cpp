/*
 * Moves a goods from one class to another through the code change form and checks that its new
 * code reaches the goods row and five tables that refer to it, or none of them. The fixture
 * selects the goods in the query window's grid, change() fills in the modal form, and codesOf()
 * reads back the codes a table holds. The result of ChangeMaterialID says whether the code was
 * changed.
 */
#include "core/sql_exec.h"
#include "goods/goods_code_change.h"

#include "common/button_edit.h"
#include "core/sys_para.h"
#include "goods/goods_query.h"
#include "tests/config/record_window_fixture.h"
#include "goods/goods_services.h"

#include <QPushButton>

namespace {
// 05030007 in class 05/03 with a batch, an out row, a check, a goods-flow and an invoice row;
// class 05/04 whose codes reach 05040012.
class GoodsCodeChange : public RecordWindowTest {
protected:
    GoodsCodeChange() {
        SysPara.GoodsTitle = QStringLiteral("商品");
        // aAuditor gets two rows for the goods, so rewriting just one of them would show. A
        // failing insert is reported with its SQL text.
        for (const char* sql : {
                 "insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('05','西药')",
                 "insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) values('05','-','03','针剂')",
                 "insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) values('05','-','04','片剂')",
                 "insert into aMaterial(Material_ID,Material_Name,Material_BigType,MidType_ID,Material_TinyType,Use_Flag,Cost_Price) "
                 "values('05030007','青霉素','05','-','03','Y',3)",
                 "insert into aMaterial(Material_ID,Material_Name,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
                 "values('05040012','阿莫西林','05','-','04','Y')",
                 "insert into aAuditor(ComUnit_ID,List_No,InWare_No,Material_ID,StorePos_ID,In_Num,Out_Num,Back_Num) values('1',1,'R1','05030007',1,5,1,0)",
                 "insert into aAuditor(ComUnit_ID,List_No,InWare_No,Material_ID,StorePos_ID,In_Num,Out_Num,Back_Num) values('1',2,'R2','05030007',1,5,0,0)",
                 "insert into aOutMemo(ComUnit_ID,OutBase_No,Order_ID,Material_ID) values('1','X1',1,'05030007')",
                 "insert into aCheck(ComUnit_ID,List_No,Material_ID) values('1',1,'05030007')",
                 "insert into aMateFlow(ComUnit_ID,List_No,Material_ID) values('1',1,'05030007')",
                 "insert into aSaleInvoice(ComUnit_ID,Order_ID,RowNo,OutBase_No,Material_ID) values('1',1,1,'X1','05030007')",
             })
            EXPECT_TRUE(ExecBound(QString::fromUtf8(sql))) << sql;
        query = std::make_unique<TMaterialQuery_F>('M');
        query->show();
        QTest::mouseClick(query->bAppend, Qt::LeftButton);
        // ChangeMaterialID receives nothing but the grid, so the current row decides which goods
        // is changed.
        query->dxDBGrid1->setCurrentIndex(query->dxDBGrid1->Model()->index(0, 1));
    }
    ~GoodsCodeChange() override { SysPara = TSysPara(); }

    // Opens the form on 05030007, picks class 05/04, types the order number (none: keeps the
    // proposal) and presses Enter; the form is closed when it is still open.
    bool change(const QString& order, QString* proposed = nullptr) {
        // Captures by value, the pointer included. The big class is picked before the small one,
        // and each PickRow comes before the F2 that uses it.
        OnModal([=, this](QWidget* w) {
            auto* f = qobject_cast<TModiMateID_F*>(w);
            ASSERT_NE(f, nullptr);
            PickRow(QStringLiteral("05"));
            QTest::keyClick(f->eMaterial_BigType, Qt::Key_F2);
            PickRow(QStringLiteral("04"));
            QTest::keyClick(f->eMaterial_TinyType, Qt::Key_F2);
            // Read before the order number is overwritten, while the form still shows its own
            // proposal.
            if (proposed) {
                *proposed = f->eOrderID_N->text();
                Shot(f, "goods_code_change");
            }
            if (!order.isEmpty()) {
                f->eOrderID_N->clear();
                type(f->eOrderID_N, order);
            }
            t.dialogs.answers = {IDYES};
            key(f->eOrderID_N, Qt::Key_Return);
            // A refusal leaves the form open, and ChangeMaterialID would not return until it is
            // closed.
            if (f->isVisible()) f->reject();
        });
        return ChangeMaterialID(query->dxDBGrid1);
    }
    // distinct reduces a fully rewritten table to one code; a table changed halfway would list
    // both the old and the new one.
    QString codesOf(const char* table) const {
        return value(QStringLiteral("select list(distinct Material_ID) from ") + QLatin1String(table));
    }
    std::unique_ptr<TMaterialQuery_F> query;
};
}  // namespace

TEST_F(GoodsCodeChange, ProposesTheNextCounterAndRewritesEveryTable) {
    QString proposed;
    EXPECT_TRUE(change(QString(), &proposed));
    // The highest code in class 05/04 is 05040012, so the counter goes on at 0013 and the full
    // code becomes 05040013.
    EXPECT_EQ(proposed, "0013");
    EXPECT_TRUE(Messages().contains(QStringLiteral("编号修改成功！"))) << Messages().join('|').toStdString();
    for (const char* table : {"aAuditor", "aOutMemo", "aCheck", "aMateFlow", "aSaleInvoice"})
        EXPECT_EQ(codesOf(table), "05040013") << table;
    // The class column has to move along with the code, and the old code must be gone, as the
    // goods is moved and not copied.
    EXPECT_EQ(value("select Material_TinyType from aMaterial where Material_ID='05040013'"), "04");
    EXPECT_EQ(value("select count(*) from aMaterial where Material_ID='05030007'"), "0");
    EXPECT_TRUE(DBVarObj->DataChanged);
}

TEST_F(GoodsCodeChange, RefusalsAndAFailureChangeNothing) {
    // A short number is refused and not padded with zeros. 0012 makes 05040012, which 阿莫西林 already
    // holds, and the message names that goods with its classes.
    const struct { const char* order; const char* message; } cases[] = {
        {"7", "新顺序号必须为4位！"},
        {"0012", "已有(西药 片剂 阿莫西林)的编号与新编号重复！"},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        EXPECT_FALSE(change(QLatin1String(c.order)));
        EXPECT_TRUE(Messages().contains(QString::fromUtf8(c.message))) << Messages().join('|').toStdString();
    }
    CurOperator.OperatorID = QStringLiteral("ZHANG");
    t.dialogs.shown.clear();
    // Called without a handler, because the refusal comes before the form opens.
    EXPECT_FALSE(ChangeMaterialID(query->dxDBGrid1));
    EXPECT_EQ(Messages(), QStringList({"权限不够，只有超级管理员才能修改！"}));
    // Needed for the rest of the test, which would otherwise be refused for lack of rights and
    // never reach the trigger.
    CurOperator.OperatorID = QStringLiteral("ADMIN");

    // The goods row is written last; its failure takes every table back.
    ExecBound(QStringLiteral("create exception E_TEST_CODE 'refused'"));
    // Raises on every update of aMaterial, whichever goods it concerns, so it is created after the
    // cases above.
    ExecBound(QStringLiteral("create trigger T_TEST_CODE for aMaterial before update as begin exception E_TEST_CODE; end"));
    t.dialogs.shown.clear();
    EXPECT_FALSE(change(QString()));
    EXPECT_TRUE(Messages().contains(QStringLiteral("编号修改失败，请重试！"))) << Messages().join('|').toStdString();
    // All five tables must show the old code again, which proves that their changes share one
    // transaction with the goods row.
    for (const char* table : {"aAuditor", "aOutMemo", "aCheck", "aMateFlow", "aSaleInvoice"})
        EXPECT_EQ(codesOf(table), "05030007") << table;
}
