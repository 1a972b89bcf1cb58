// The supplier query on a fresh embedded database: the status set per unit, 显示所有记录 within
// the unit's real suppliers, and the delete refused for a supplier with stock-in rows.
#include "purchase/supplier_query.h"

#include "common/window_registry.h"
#include "platform/dialog_host.h"
#include "tests/purchase/query_rows.h"
#include "tests/shell/shell_fixture.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {
class SupplierQueryTest : public ShellTest {
protected:
    TQrycSupplierCom_F* q = nullptr;
    void SetUp() override {
        new TMain_F;
        Main_F->resize(1200, 800);
        Main_F->show();
        DBVarObj->LoadOperator("ADMIN");
        DBVarObj->CurComUnitID = "01";
        // The same code in two units; the unit's opening-stock supplier and a company unit
        // mirrored as a supplier.
        for (auto [unit, id, name, level] : {std::tuple{"01", "S1", "甲供应商", "03"}, {"02", "S1", "甲供应商", "03"},
                                             {"01", "S2", "乙供应商", "03"}, {"01", "qch001", "期初供应商", "00"},
                                             {"01", "U2", "西店", "02"}})
            MVars->ExecBound("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status) "
                             "values(?,?,?,?,'使用')",
                             {unit, id, name, level});
        DBVarObj->OpenQrycSupplierCom(Main_F);
        q = qobject_cast<TQrycSupplierCom_F*>(Main_F->FindOpenForm("QrycSupplierCom_F")->widget());
    }
    QStringList shown(const QString& field) const {
        const TResultModel* m = q->dxDBGrid1->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->Text(r, m->FieldIndex(field)).trimmed();
        return out;
    }
    void focus(const QString& code) {
        const int row = shown("SupplierCom_ID").indexOf(code);
        ASSERT_GE(row, 0) << code.toStdString();
        const TResultModel* m = q->dxDBGrid1->Model();
        q->dxDBGrid1->setCurrentIndex(m->index(row, m->FieldIndex("SupplierCom_ID")));
    }
};
}  // namespace

TEST_F(SupplierQueryTest, OnlyTheUnitsRealSuppliersAreListedAlsoAfterShowingAllRecords) {
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), "供应商查询");
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 0);   // nothing before 查询
    q->bAppend->click();
    EXPECT_EQ(shown("SupplierCom_ID"), (QStringList{"S1", "S2"}));
    focus("S2");
    ASSERT_TRUE(q->dxDBGrid1->FilterBySelected('='));
    EXPECT_EQ(shown("SupplierCom_ID"), QStringList{"S2"});
    q->dxDBGrid1->NViewAllRec->trigger();
    EXPECT_EQ(shown("SupplierCom_ID"), (QStringList{"S1", "S2"}));
    Screenshot(Main_F, "supplier_query");
}

TEST_F(SupplierQueryTest, TheStatusChangesInTheCurrentUnitOnlyAndOnlyWhenConfirmed) {
    ASSERT_NE(q, nullptr);
    q->bAppend->click();
    const struct {
        int answer;
        const char* question;
        const char* status;   // of S1 in unit 01 afterwards
    } steps[] = {
        {IDNO, "确实要将S1( 甲供应商 )设置为暂停状态吗？", "使用"},
        {IDYES, "确实要将S1( 甲供应商 )设置为暂停状态吗？", "暂停"},
        {IDYES, "确实要将S1( 甲供应商 )设置为使用状态吗？", "使用"},
    };
    for (const auto& s : steps) {
        focus("S1");
        t.dialogs.shown.clear();
        t.dialogs.answers = {s.answer};
        q->NSetCodeStatus->trigger();
        EXPECT_EQ(Messages(), QStringList{QString::fromUtf8(s.question)});
        EXPECT_EQ(QueryRows("select ComUnit_ID,Code_Status from cSupplierCom where SupplierCom_ID='S1' order by ComUnit_ID"),
                  (QStringList{"01|" + QString::fromUtf8(s.status), "02|使用"}));
        EXPECT_EQ(shown("Code_Status").value(0), QString::fromUtf8(s.status));
    }
}

TEST_F(SupplierQueryTest, ASupplierWithStockInRowsIsNotDeleted) {
    ASSERT_NE(q, nullptr);
    MVars->ExecBound("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,Material_ID,StorePos_ID,In_Num,Out_Num,Supplier_Com) "
                     "values('01',1,'I1',1,'M1',1,1,0,'S1')");
    q->bAppend->click();
    focus("S1");
    QTest::mouseClick(q->btnDel, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{"此供应商已被入库表使用，不能删除！"});
    focus("S2");
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(q->btnDel, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{"确实要删除这条记录吗？"});
    EXPECT_EQ(QueryRows("select ComUnit_ID,SupplierCom_ID from cSupplierCom where Supplier_Level='03' order by ComUnit_ID"),
              (QStringList{"01|S1", "02|S1"}));
    EXPECT_EQ(shown("SupplierCom_ID"), QStringList{"S1"});
}
