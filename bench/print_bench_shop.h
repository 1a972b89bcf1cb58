#pragma once
// The shop the print benchmarks share: one unit (its row given by the bench), an operator with
// both price rights, 50,000 goods, and the shop's setting files written into its home.
#include "bench/opened_files.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <QFile>

struct PrintBenchShop {
    TestDatabase t;
    OpenedFiles opened;
    explicit PrintBenchShop(const char* unitInsert) {
        SqlExec(MainDatabase(), unitInsert);
        DBVarObj->CurComUnitID = "1";
        DBVarObj->CurComUnitName = "总店";
        CurOperator.OperatorID = "ADMIN";
        CurOperator.P1 = CurOperator.P2 = true;
    }
    void write(const char* name, const QString& text) {
        QFile f(t.home() + QString::fromLatin1(name));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
    // The loop of an EXECUTE BLOCK (with an INTEGER i) that writes the 50,000 goods.
    static const char* goodsLoop() {
        return "WHILE (i < 50000) DO BEGIN "
               "INSERT INTO aMaterial (Material_ID, Material_Name, Gen_Name, Material_Pattern, Create_Addr, Pack_Num, "
               "Retail_Price, Use_Flag) VALUES (LPAD(:i, 8, '0'), '药品名称' || :i, '通用名' || :i, '0.25g*24片', "
               "'华北制药股份有限公司', 10, 12.5, 'Y'); i = i + 1; END ";
    }
};
