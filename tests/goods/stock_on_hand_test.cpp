#include "goods/stock_on_hand.h"

#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "tests/common/picker_tables.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Goods G1 in three warehouses of unit 1 (the one in 二号库 not audited) and in unit 2, with
// out rows behind the first batch.
class StockOnHand : public RecordWindowTest {
protected:
    StockOnHand() {
        QSqlDatabase db = MainDatabase();
        const struct { const char* unit; int id; const char* name; } stores[] = {
            {"1", 1, "一号库"}, {"1", 2, "二号库"}, {"1", 3, "三号库"}, {"2", 1, "一号库"}};
        for (const auto& s : stores)
            InsertRow(db, "aStorePos", {{"ComUnit_ID", s.unit}, {"StorePos_ID", s.id}, {"StorePos_Name", s.name}});
        InsertRow(db, "aMaterial", {{"Material_ID", "G1"}, {"Material_Name", "板蓝根"}, {"Use_Flag", "Y"},
                                    {"Material_BigType", "01"}, {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
        const struct { const char* unit; int list; int store; const char* batch; double in, out; const char* state; } rows[] = {
            {"1", 1, 1, "B1", 10, 3, "V"}, {"1", 2, 2, "B2", 5, 0, "I"}, {"1", 3, 3, "B3", 4, 1, "V"}, {"2", 1, 1, "B1", 9, 7, "V"}};
        for (const auto& r : rows)
            InsertRow(db, "aAuditor", {{"ComUnit_ID", r.unit}, {"List_No", r.list}, {"aOrder_ID", 1},
                                       {"InWare_No", QStringLiteral("I%1").arg(r.list)}, {"Material_ID", "G1"},
                                       {"StorePos_ID", r.store}, {"Batch_No", r.batch}, {"In_Num", r.in}, {"Out_Num", r.out},
                                       {"Unit_Price", 2.0}, {"Audit_State", r.state}, {"iBillType_ID", 1},
                                       {"In_Date", "2024-01-05 09:00:00"}});
        for (int order : {1, 2})
            InsertRow(db, "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "O1"}, {"Order_ID", order}, {"RowNo", order},
                                       {"Material_ID", "G1"}, {"OStorePos_ID", 1}, {"Batch_No", "B1"},
                                       {"PerOut_Num", order == 1 ? 2 : 1}, {"outList_No", 1}, {"OutInWare_No", "I1"},
                                       {"PerOut_Date", "2024-01-20 18:00:00"}, {"Audit_State", "V"}});
        SysPara.ViewBatch_No = "Y";
        form = std::make_unique<TQryHaveNum_F>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    ~StockOnHand() override { SysPara = TSysPara(); }

    void condition(const QString& label, const QString& value, const char* relation = "并且") {
        form->eField->setCurrentIndex(form->eField->findText(label));
        form->eFieldClick();
        if (form->pCode_Name->isVisibleTo(form.get())) form->pCode_Name->setText(value);
        else form->eString->setText(value);
        form->eRelation->setCurrentIndex(form->eRelation->findText(QString::fromUtf8(relation)));
        form->AddCondition();
    }
    QStringList column(const char* field) {
        TResultModel* m = form->ActiveGrid()->Model();
        m->FetchAll();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->RawText(r, m->FieldIndex(field)).trimmed();
        out.sort();
        return out;
    }
    std::unique_ptr<TQryHaveNum_F> form;
};
}  // namespace

TEST_F(StockOnHand, OrConditionsFormOneGroupAndPagesKeepOnlyTheirFields) {
    condition("仓库", "一号库");
    condition("仓库", "三号库", " 或 ");
    ASSERT_EQ(form->eSql->count(), 1);
    EXPECT_EQ(form->SqlParts.size(), 1);
    EXPECT_EQ(form->eSql->item(0)->text(), "并且 (仓库  = '一号库' 或  (仓库  = '三号库'))");
    EXPECT_EQ(form->SqlParts[0].sql.count(" or ("), 1);
    form->bAppend->click();
    EXPECT_EQ(column("StorePos_Name"), QStringList({"一号库", "三号库"}));

    // A batch condition on the detail page goes when the summary page has no batch.
    form->PageControl1->setCurrentIndex(1);
    condition("批号", "B");
    form->RunQuery();
    EXPECT_EQ(column("Batch_No"), QStringList({"B1", "B3"}));
    form->PageControl1->setCurrentIndex(0);
    EXPECT_EQ(form->eSql->count(), 1);
    EXPECT_EQ(form->eField->findText("批号"), -1);
    Shot(form.get(), "stock_on_hand");
}

TEST_F(StockOnHand, UnauditedBatchesDisappearFromEveryPageWhenStockInNeedsAudit) {
    for (const char* needAudit : {"N", "Y"}) {
        SysPara.Need_InAudit = needAudit;
        for (int page = 0; page < 4; ++page) {
            form->PageControl1->setCurrentIndex(page);
            ASSERT_TRUE(form->RunQuery()) << page;
            const QStringList stores = column("StorePos_Name");
            EXPECT_EQ(stores.contains("二号库"), needAudit == QByteArray("N")) << page << needAudit;
            EXPECT_TRUE(stores.contains("一号库")) << page;
            // 显示所有记录 keeps the unit and the audit restriction.
            form->ActiveGrid()->ShowAllRecords();
            EXPECT_EQ(column("StorePos_Name"), stores) << page << needAudit;
        }
    }
}

TEST_F(StockOnHand, AutoCheckLevelsTheUnitsBatchesWithTheirOutRowsAndNeedsItsRight) {
    MVars->ExecBound("delete from aOutMemo where Order_ID=2");   // batch B1 now gave 2
    LogInAs("CLERK", "G1", {"EC"});
    form->NAutoCheck->trigger();
    EXPECT_EQ(Messages(), QStringList{"权限不够，请与超级管理员联系！"});
    EXPECT_EQ(value("select Out_Num from aAuditor where ComUnit_ID='1' and List_No=1").toDouble(), 3);

    LogInAs("CLERK", "G1", {"EC", "XH"});
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    form->NAutoCheck->trigger();
    EXPECT_EQ(Messages(), QStringList({"确实要自动校验库存吗？\r\n注：此操作将使 入库表的累计出库总数＝出库表的实际出库总数",
                                       "校验成功！请重新查看库存数量是否正确？"}));
    const struct { const char* unit; int list; double out; } expected[] = {
        {"1", 1, 2}, {"1", 2, 0}, {"1", 3, 0}, {"2", 1, 7}};
    for (const auto& e : expected)
        EXPECT_EQ(value("select Out_Num from aAuditor where ComUnit_ID=? and List_No=?", {e.unit, e.list}).toDouble(), e.out)
            << e.unit << "/" << e.list;
}
