/*
 * Prepares the data and session values that stock-check tests start from, and builds the heads and
 * lines they save. A test opens its database, constructs CheckShop, passes Head() and a list of
 * Line() to a save, and may read the rows back with SavedLines() to change and save them again.
 * CheckShop also sets the global unit, dates and operator name, which it does not put back when it
 * is destroyed.
 */
#pragma once
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "goods/stock_check_save.h"
#include "tests/goods/stock_fixture.h"

#include <QSqlQuery>

// A shop for stock checks: unit 1 numbering checks "PD" + YYMMDD + 3 digits, warehouses 1 and
// 2, three goods priced in the dictionary, business date 2024-05-20, operator 张三.
namespace stock_check_fixture {

struct CheckShop {
    CheckShop() {
        using namespace stock_fixture;
        // Matching on the unit's key lets this work whether or not the database already holds a
        // row for unit 1.
        ExecBound("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, Chk_Fmt, InWare_Fmt) values (?,?,?,?) "
                         "matching (ComUnit_ID)",
                         {kUnit, "总店", "PD;YYMMDD001", "RK;YYMMDD001"});
        // The unit comes before LoadNumberFormats, which follows the row written above; a test
        // that switches units repeats both steps.
        DBVarObj->CurComUnitID = kUnit;
        DBVarObj->LoadNumberFormats();
        for (const char* s : {"S1", "S2"})
            ExecBound("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status) "
                             "values(?,?,?,'03','使用')",
                             {kUnit, s, QStringLiteral("供应商") + s});
        ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values(?,1,'一号库')", {kUnit});
        ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values(?,2,'二号库')", {kUnit});
        AddGoods("G1", "阿莫西林胶囊", "0.25g");
        AddGoods("G2", "维C片", "100片");
        AddGoods("G3", "板蓝根", "10g");
        // Known prices let amounts be worked out by hand: 2 over on G1 at cost 8.5 is 17.
        ExecBound("update aMaterial set Cost_Price=8.5, Retail_Price=12 where Material_ID='G1'");
        ExecBound("update aMaterial set Cost_Price=2, Retail_Price=3 where Material_ID='G2'");
        MVars->LogDate = QDate(2024, 5, 20);
        MVars->LogDateText = QStringLiteral("2024-05-20");
        MVars->InputDateText = QStringLiteral("2024-05-20");
        CurOperator.OperatorName = QStringLiteral("张三");
    }
};

// The number stays empty, as for a new check; a modification fills in h.no itself.
inline TCheckHead Head() {
    TCheckHead h;
    h.unit = stock_fixture::kUnit;
    h.date = QDate(2024, 5, 20);
    h.storeID = QStringLiteral("1");
    h.chkMan = QStringLiteral("王五");
    h.remark = QStringLiteral("月末盘点");
    h.inputMan = QStringLiteral("张三");
    h.entryDate = QStringLiteral("2024-05-20");
    h.bizDate = QDate(2024, 5, 20);
    h.hour = 9;
    return h;
}

// The level is not derived from chk and remain: a test that wants the row levelled sets it.
inline TCheckLine Line(int rowNo, const QString& goods, double remain, double chk) {
    TCheckLine l;
    l.rowNo = rowNo;
    l.goods = goods;
    l.name = goods;
    l.remain = remain;
    l.chk = chk;
    return l;
}

// The saved rows of a check, as the reopener reads them back.
inline QList<TCheckLine> SavedLines(const QString& no) {
    // List_No order gives the rows as they were saved, even when two share a Row_No. Each keeps
    // its listNo, by which a modification or a delete finds it again.
    QList<TCheckLine> out;
    QSqlQuery q = SqlExec(MainDatabase(),
                          "select List_No, Row_No, Material_ID, Remain_Num, Chk_Num, Row_Remark from aCheck "
                          "where ComUnit_ID=? and Chk_No=? order by List_No",
                          {stock_fixture::kUnit, no});
    while (q.next()) {
        TCheckLine l = Line(q.value(1).toInt(), q.value(2).toString().trimmed(), q.value(3).toDouble(), q.value(4).toDouble());
        l.listNo = q.value(0).toString();
        l.rowRemark = q.value(5).toString().trimmed();
        out << l;
    }
    return out;
}

}  // namespace stock_check_fixture
