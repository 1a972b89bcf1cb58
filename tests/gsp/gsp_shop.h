/*
 * Fills a test database with two units, three goods and their suppliers, and gives the tests
 * helpers that write stock-in and sales rows straight into the tables, past the program's own
 * checks. Constructing the fixture sets the settings and the base data; a test then adds the
 * movements it needs. Both movement helpers draw their row numbers from one counter, and the sign
 * of the quantity alone tells a delivery or sale from a return.
 */
#pragma once
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "tests/printing/print_shop.h"

#include <QDate>
#include <QString>

// A drugstore for the GSP tests: unit 1 总店 (current) and unit 2, goods in classes 01 西药,
// 02 中药 and FW 服务, suppliers per unit, stock-in and sales-out rows written straight.
struct GspShop : PrintShop {
    // Both audit settings start at N, so rows that are not audited count until a test switches
    // them on. Setting them here also keeps a test from inheriting a Y left by the one before.
    GspShop() {
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.Need_InAudit = QStringLiteral("N");
        SysPara.NeedAudit = QStringLiteral("N");
        MVars->LogDateText = QStringLiteral("2024-03-05");
        SqlExec(MainDatabase(), "insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('2', '分店')");
        // Update or insert works whether or not the class is already in the table, where a plain
        // insert could meet a duplicate.
        for (const auto& [id, name] : {std::pair{"01", "西药"}, {"02", "中药"}, {"FW", "服务"}})
            SqlExec(MainDatabase(), "update or insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values (?, ?) matching (MaterialBigType_ID)",
                    {QString::fromUtf8(id), QString::fromUtf8(name)});
        for (const char* unit : {"1", "2"})
            SqlExec(MainDatabase(), "insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name) values (?, 'S1', ?)",
                    {QString::fromLatin1(unit), QStringLiteral("康达医药")});
        goods("G1", "阿莫西林胶囊", "01");
        goods("G2", "板蓝根颗粒", "02");
        goods("FW1", "代煎费", "FW");
    }
    void goods(const QString& id, const QString& name, const QString& bigType) {
        SqlExec(MainDatabase(),
                "insert into aMaterial (Material_ID, Material_Name, Material_BigType, Material_Pattern, Create_Addr) "
                "values (?, ?, ?, '0.25g*24粒', '石药集团')",
                {id, name, bigType});
    }
    // A stock-in row; a negative quantity is a purchase return.
    void stockIn(const QString& unit, const QString& bill, const QString& goods, const QDate& date, double qty,
                 const QString& audit = QStringLiteral("V"), const QString& supplier = QStringLiteral("S1")) {
        ++list;
        SqlExec(MainDatabase(),
                "insert into aAuditor (ComUnit_ID, List_No, aOrder_ID, InWare_No, Material_ID, StorePos_ID, In_Num, Out_Num, "
                "Unit_Price, In_Date, Audit_State, Supplier_Com, Batch_No, Chk_Man) values (?, ?, 1, ?, ?, 1, ?, 0, 2.5, ?, ?, ?, ?, "
                "'李验收')",
                {unit, list, bill, goods, qty, date, audit, supplier, QStringLiteral("B%1").arg(list)});
    }
    // A sales-out row; a negative quantity is a sales return.
    void sale(const QString& unit, const QString& bill, const QString& goods, const QDate& date, double qty,
              const QString& audit = QStringLiteral("V")) {
        ++list;
        SqlExec(MainDatabase(),
                "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, Client_ID2, Client_Name, oBillType_ID, "
                "PerOut_Date, Out_UnitPrice, PerOut_Num, Audit_State, Batch_No) values (?, ?, ?, 1, ?, 'C01', '仁和诊所', 1, ?, 3, ?, ?, "
                "'B1')",
                {unit, bill, list, goods, date, qty, audit});
    }
    // Shared by stockIn and sale, so numbers never repeat but have gaps per table: after six
    // stock-in rows the first sale has Order_ID 7.
    int list = 0;
};
