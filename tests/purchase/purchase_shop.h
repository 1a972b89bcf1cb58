#pragma once
#include "core/sys_para.h"
#include "purchase/paper_query.h"
#include "purchase/stock_in_save.h"
#include "shell/shell_services.h"
#include "tests/purchase/query_rows.h"
#include "tests/shell/shell_fixture.h"

#include <QMdiSubWindow>

// The main window of an administrator in unit 01 of a small shop: three goods, two warehouses,
// one supplier, business date 2025-06-10.
class PurchaseShopTest : public ShellTest {
protected:
    static inline const QString kUnit = QStringLiteral("01");

    void SetUp() override {
        new TMain_F;
        Main_F->resize(1200, 800);
        Main_F->show();
        DBVarObj->LoadOperator("ADMIN");
        DBVarObj->CurComUnitID = kUnit;
        CurOperator.P1 = true;
        MVars->LogDate = QDate(2025, 6, 10);
        MVars->LogDateText = QStringLiteral("2025-06-10");
        MVars->InputDateText = QStringLiteral("2025-06-10");
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.CheckedQryDate = QStringLiteral("N");
        for (auto [id, name] : {std::pair{"01010001", "阿莫西林胶囊"}, {"01010002", "维C片"}, {"01010003", "板蓝根"}})
            Exec("insert into aMaterial(Material_ID,Material_Name,Use_Flag,Material_BigType,Material_TinyType,MidType_ID,"
                 "M_Abbr) values(?,?,'Y','01','01','-','X')",
                 {id, QString::fromUtf8(name)});
        for (auto [id, name] : {std::pair{1, "一号库"}, {2, "二号库"}})
            Exec("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values(?,?,?)", {kUnit, id, QString::fromUtf8(name)});
        Exec("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status) "
             "values(?,'0300001','甲供应商','03','使用')",
             {kUnit});
    }
    static void Exec(const QString& sql, const QVariantList& values = {}) { SqlExec(MainDatabase(), sql, values); }
    // A stock-in of one row of the goods into warehouse 1, saved as the window saves it.
    static QString SaveStockIn(const char* goods, double num, double price) {
        TStockInHead h;
        h.unit = kUnit;
        h.inDate = QDate(2025, 6, 10);
        h.supplier = QStringLiteral("0300001");
        h.inputMan = CurOperator.OperatorName;
        h.entryDate = QStringLiteral("2025-06-10");
        h.should = num * price;
        TStockInLine l;
        l.goods = QString::fromLatin1(goods);
        l.num = l.oldNum = num;
        l.price = l.oldPrice = price;
        l.storeID = QStringLiteral("1");
        return SaveNewStockIn(MainDatabase(), h, {l});
    }
    // Orders numbered "R" by day (receipts take the prefix by month), stock-ins "RK" by day.
    static void NumberOrdersAndStockIns() {
        Exec("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, InDent_Fmt, InWare_Fmt) values (?,?,?,?) "
             "matching (ComUnit_ID)",
             {kUnit, "总店", "R;YYMMDD001", "RK;YYMMDD001"});
        DBVarObj->LoadNumberFormats();
    }
    // The query window an opener of the menu opened under its registration name.
    template <class Q>
    static Q* OpenQuery(const char* opener, const char* regName) {
        OpenFunctionWindow(QString::fromLatin1(opener), Main_F);
        QMdiSubWindow* sub = Main_F->FindOpenForm(QString::fromLatin1(regName));
        return sub ? qobject_cast<Q*>(sub->widget()) : nullptr;
    }
    // Focuses the paper of that number in a paper query's list.
    static void Focus(TPaperQry* q, const char* field, const QString& no) {
        const TResultModel* m = q->dxDBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->Text(r, m->FieldIndex(QLatin1String(field))).trimmed() == no) q->dxDBGrid1->setCurrentIndex(m->index(r, 1));
        ASSERT_EQ(q->FocusedNumber(), no);
    }
};
