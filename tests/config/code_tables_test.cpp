/*
 * Checks the code tables a database is seeded with, the step that brings an older database up to
 * date, and the views and warehouse rename that depend on them. The tests that need data make
 * their own TestDatabase and compare whole tables or id-name lists as one text, built by the
 * helpers at the top. EnsureCodeTables is run on a current database and on one aged by hand, and
 * then run again to show that a repeat changes nothing. The last test needs no database: it holds
 * the CodeTables vocabulary against the table definitions.
 */
#include "config/code_tables.h"
#include "core/sql_exec.h"
#include "core/table_def.h"
#include "tests/support/test_database.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {
// Every row of a table as "col|col|...", sorted: the whole content, comparable as one text.
std::string content(QSqlDatabase db, const QString& table) {
    QSqlQuery q(db);
    // The name is pasted in as SQL, so a caller may add a where clause to it. A failed query
    // returns its error text in angle brackets; a missing table therefore differs from an empty
    // one, which gives "".
    if (!q.exec("select * from " + table)) return ("<" + q.lastError().text() + ">").toStdString();
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        // A null becomes an empty cell, so a row whose last column is null or empty ends with a
        // bar, as in "02|抗生素|01|西药|".
        for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString().trimmed();   // char columns come padded
        rows << cells.join('|');
    }
    // The select has no order by, so without the sort the text would depend on the order in which
    // the database returns the rows. The sort is by text, not by number.
    rows.sort();
    return rows.join('\n').toStdString();
}
// Gives "id name,id name" in the database's own order of the id, so numeric ids run 9, 10, 11. The
// arguments are SQL text, and an expression such as '' can stand in for the name column.
std::string idsAndNames(QSqlDatabase db, const QString& table, const QString& id, const QString& name) {
    QSqlQuery q(db);
    if (!q.exec(QString("select %1, %2 from %3 order by %1").arg(id, name, table)))
        return ("<" + q.lastError().text() + ">").toStdString();
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + ' ' + q.value(1).toString();
    return rows.join(',').toStdString();
}
// A snapshot keyed by table name: comparing two of them compares the content of the whole
// vocabulary at once. A table that has gone missing is kept as its error text and so counts as a
// difference.
QMap<QString, std::string> everyCodeTable(QSqlDatabase db) {
    QMap<QString, std::string> all;
    for (const CodeTable& t : CodeTables()) all[t.table] = content(db, t.table);
    return all;
}
// ASSERT_TRUE needs a function returning void and leaves just this helper: after a failed
// statement the test is marked failed, but its body runs on.
void exec(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
}
}  // namespace

TEST(CodeTables, AFreshDatabaseHoldsTheSeedAndSystemRows) {
    TestDatabase t;
    const struct { const char* table; const char* rows; } cases[] = {
        {"cAmtMode", "-1 储值卡刷卡,0 欠款,1 现金,2 信用卡付,3 内部委托,4 支票,5 未付款,6 汇票,7 电汇,8 委托收款,9 异地托收承付"},
        {"cCertifiType", "1 护照,2 军官证,3 身份证"},
        {"cColor", "1 红,2 黄,3 蓝"},
        {"cEarnType", "0 期初应收款,1 经营收入,2 借入款项,3 收回欠款,4 预收款项,5 应收欠款"},
        {"ciBillType", "1 入库单,2 采购退货单,3 调拨入库单,4 配货入库单,5 订货单入库,6 回执单入库,7 系统生成,8 盘点自动找平"},
        {"ciBizType", "1 市场采购,2 厂家采购,3 返厂退货"},
        {"cMateKind", "1 OTC内,2 OTC外,3 双轨内,4 双轨外,5 处方内,6 处方外,7 中药材,8 中药饮片,9 原料药,10 医疗器械,11 生物制品"},
        {"cMediKind", "1 感冒药,2 补钙,3 补气血,4 补肾类,5 肠胃,6 肝胆类,7 安神类,8 含片,9 减肥,10 解热止痛,11 镇痛,12 儿童补钙,"
                      "13 儿童感冒,14 儿童抗生素,15 儿童止咳化痰,16 儿童消食,17 抗过敏,18 抗病毒,19 抗生素,20 驱虫药,21 糖尿病,22 心血管,23 性用品"},
        {"coBillType", "1 出库单,2 库间调拨单,3 报损单,4 销售退货单,5 分店配货单,6 盘点自动找平"},
        {"coBizType", "1 批发,2 零售,3 直销,4 内部委托,5 销售退货"},
        {"cPayType", "0 期初应付款,1 经营支出,2 支付欠款,3 日常费用,4 借出款项,5 预付款"},
        {"cReagentType", "1 搽剂,2 冲剂,3 滴鼻剂,4 滴眼剂,5 酊剂,6 粉针剂,7 膏,8 膏剂,9 胶囊,10 胶囊剂,11 胶丸剂,12 颗粒剂,13 口服剂,14 口服液,"
                         "15 麻醉剂,16 蜜丸,17 凝胶剂,18 片剂,19 溶液剂,20 散剂,21 栓剂,22 水丸,23 贴剂,24 外用,25 丸剂,26 针剂,27 注射剂,28 注射液"},
        {"cSelfDefKind", "1 促销商品,2 重点商品,3 政策商品,4 高利润商品,5 重点养护商品"},
        {"cTrafficMode", "1 中铁快运"},
        {"cMaterialBigType", "50 简明大类,FW 服务"},
    };
    for (const auto& c : cases) {
        const QString x = QString(c.table).mid(1);   // cAmtMode: AmtMode_ID, coBizType: oBizType_ID
        // The table name is added to the message because the loop would otherwise not show which
        // row of cases failed.
        EXPECT_EQ(idsAndNames(t.db(), c.table, x + "_ID", x + "_Name"), c.rows) << c.table;
    }
    // Whole rows are compared here because the tiny type's number is not unique by itself: it
    // counts within its big type and middle type. A row without a middle type holds "-" in the
    // second cell, not null.
    EXPECT_EQ(content(t.db(), "cMaterialTinyType"), "50|-|01|简明小类|\nFW|-|00|处方费用|\nFW|-|01|专业服务|");
    // With '' in place of the name only the ids are compared, which leaves a space after each of
    // them.
    EXPECT_EQ(idsAndNames(t.db(), "cClientType", "ClientType_ID", "''"), "00 ,01 ,02 ,03 ,04 ");
    // These tables must exist but hold no rows. A missing table would give "<...>" from content()
    // and fail as well.
    for (const char* empty : {"cBalanceMode", "cCardType", "cCity", "cEduDegree", "cEnrollment", "cFamilyMInclude",
                              "cFamilyStructrue", "cFixMode", "cMidType", "cMaterialUnit", "cMetier", "cProductType",
                              "cProvince", "cSupplyType", "aStorePos"})
        EXPECT_EQ(content(t.db(), empty), "") << empty;
}

TEST(CodeTables, TheStepChangesNothingOnACurrentDatabase) {
    TestDatabase t;
    // Taken before the first run, so both runs are measured against the untouched database and a
    // change that shows up only on a repeat is caught too.
    const auto before = everyCodeTable(t.db());
    for (int run = 0; run < 2; ++run) {
        QString error;
        ASSERT_TRUE(EnsureCodeTables(t.db(), &error)) << error.toStdString();
        EXPECT_EQ(everyCodeTable(t.db()), before) << "run " << run;
    }
}

// Ages a fresh database by hand, one kind of gap after another, runs the step once and checks each
// repair. A second run must then leave the repaired state as it is.
TEST(CodeTables, TheStepBringsAnOlderDatabaseUpToDate) {
    TestDatabase t;
    QSqlDatabase db = t.db();
    exec(db, "drop table cMediKind");
    exec(db, "delete from cAmtMode where AmtMode_ID in (-1, 0)");
    // With -1 deleted above, the card mode now sits under 7. The step has to recognise it there by
    // its name and move it to -1.
    exec(db, "update cAmtMode set AmtMode_Name = '储值卡刷卡' where AmtMode_ID = 7");
    exec(db, "insert into aIntegral (ComUnit_ID, Order_ID, AmtMode_ID) values ('1', 1, 7)");
    // Order 1 uses mode 7 and must follow it to -1; order 2 uses mode 1 and must keep it, which
    // shows that only the affected references are rewritten.
    exec(db, "insert into aIntegral (ComUnit_ID, Order_ID, AmtMode_ID) values ('1', 2, 1)");
    exec(db, "update ciBillType set iBillType_Name = '退货单' where iBillType_ID = 2");
    exec(db, "delete from cPayType where PayType_ID in (0, 5)");
    exec(db, "delete from coBillType where oBillType_ID = 6");
    // Of these two rows the step removes 01 and keeps 02, so the table is not simply emptied.
    exec(db, "insert into cMetier (Metier_ID, Metier_Name) values ('01', '医生')");
    exec(db, "insert into cMetier (Metier_ID, Metier_Name) values ('02', '教师')");
    // The view goes first because Firebird refuses to drop a column that a view still uses.
    exec(db, "drop view V_cMidType");
    exec(db, "alter table cMidType drop No_Agio");
    exec(db, "update cColor set Color_Name = '大红' where Color_ID = 1");   // the shop's own names stay
    exec(db, "delete from cMaterialTinyType where MaterialBigType_ID = 'FW'");
    // A null middle type, as opposed to the "-" of the seeded rows; the step must turn it into
    // "-".
    exec(db, "insert into cMaterialTinyType (MaterialBigType_ID, MidType_ID, MaterialTinyType_ID, MaterialTinyType_Name) "
             "values ('01', null, '01', '片剂')");

    QString error;
    ASSERT_TRUE(EnsureCodeTables(db, &error)) << error.toStdString();
    const auto after = everyCodeTable(db);
    // Mode 7 is gone from the list and does not return as 电汇: its row held the card mode, which is
    // now back under -1.
    EXPECT_EQ(idsAndNames(db, "cAmtMode", "AmtMode_ID", "AmtMode_Name"),
              "-1 储值卡刷卡,0 欠款,1 现金,2 信用卡付,3 内部委托,4 支票,5 未付款,6 汇票,8 委托收款,9 异地托收承付");
        EXPECT_EQ(SqlValue("select AmtMode_ID from aIntegral where Order_ID = 1"), "-1");
    EXPECT_EQ(SqlValue("select AmtMode_ID from aIntegral where Order_ID = 2"), "1");
    EXPECT_EQ(SqlValue("select count(*) from cMediKind"), "23");
    EXPECT_EQ(SqlValue("select iBillType_Name from ciBillType where iBillType_ID = 2"), "采购退货单");
    EXPECT_EQ(idsAndNames(db, "cPayType", "PayType_ID", "PayType_Name"), "0 期初应付款,1 经营支出,2 支付欠款,3 日常费用,4 借出款项,5 预付款");
    EXPECT_EQ(SqlValue("select oBillType_Name from coBillType where oBillType_ID = 6"), "盘点自动找平");
    EXPECT_EQ(idsAndNames(db, "cMetier", "Metier_ID", "Metier_Name"), "02 教师");
    // cMidType is seeded empty, so the count itself says little; the query can run only when the
    // dropped column is back.
    EXPECT_EQ(SqlValue("select count(*) from cMidType where No_Agio is null"), "0");
    EXPECT_EQ(SqlValue("select Color_Name from cColor where Color_ID = 1"), "大红");
    EXPECT_EQ(SqlValue("select count(*) from cMaterialTinyType where MaterialBigType_ID = 'FW'"), "2");
    EXPECT_EQ(SqlValue("select MidType_ID from cMaterialTinyType where MaterialBigType_ID = '01'"), "-");

    ASSERT_TRUE(EnsureCodeTables(db, &error)) << error.toStdString();
    EXPECT_EQ(everyCodeTable(db), after);
}

TEST(CodeTables, ClassViewsCarryTheNames) {
    TestDatabase t;
    exec(t.db(), "insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values ('01', '西药')");
    exec(t.db(), "insert into cMidType (MaterialBigType_ID, MidType_ID, MidType_Name) values ('01', '02', '抗生素')");
    exec(t.db(), "insert into cMaterialTinyType (MaterialBigType_ID, MidType_ID, MaterialTinyType_ID, MaterialTinyType_Name, No_Agio) "
                 "values ('01', '02', '03', '头孢', 'Y')");
    exec(t.db(), "insert into cProvince (Province_ID, Province_Name) values ('11', '北京')");
    exec(t.db(), "insert into cCity (Province_ID, City_ID, City_Name, City_Abbr) values ('11', '01', '北京市', 'BJS')");
    // The where clause keeps out the seeded rows of 50 and FW, which the view would list as well.
    EXPECT_EQ(content(t.db(), "V_cMaterialTinyType where MaterialBigType_ID = '01'"), "03|02|头孢|抗生素|01|西药|Y");
    EXPECT_EQ(content(t.db(), "V_cMidType"), "02|抗生素|01|西药|");
    EXPECT_EQ(content(t.db(), "V_cCity"), "11|北京|01|北京市|BJS");
    exec(t.db(), "insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('A', '总店')");
    exec(t.db(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name, StorePos_Abbr) values ('A', 1, '主仓库', 'ZCK')");
    // Unit B has no row in cComUnit. The view must still list its warehouse, with the unit's name
    // left empty, which an inner join would not do.
    exec(t.db(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name, StorePos_Abbr) values ('B', -1, '服务仓库', 'FWCK')");
    EXPECT_EQ(content(t.db(), "V_aStorePos"), "A|1|主仓库|ZCK|总店\nB|-1|服务仓库|FWCK|");
}

// Both units get a warehouse 3 with a client and a supplier of the same number. Renaming it in
// unit A must reach those two rows of A and leave B alone.
TEST(CodeTables, RenamingAWarehouseRenamesItsMirrorsInTheSameUnit) {
    TestDatabase t;
    for (const char* unit : {"A", "B"}) {
        const QString u = unit;
        exec(t.db(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('" + u + "', 3, '三号库')");
        exec(t.db(), "insert into aClient (ComUnit_ID, Client_ID, ClientType_ID, Client_Name) values ('" + u + "', '3', '00', '三号库')");
        exec(t.db(), "insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, Supplier_Level, SupplierCom_Name) values ('" + u + "', '3', '02', '三号库')");
    }
    // Same unit and same name, but the code is the text '03' and the type 01, so this is an
    // ordinary client. Comparing the codes as numbers would rename it by mistake.
    exec(t.db(), "insert into aClient (ComUnit_ID, Client_ID, ClientType_ID, Client_Name) values ('A', '03', '01', '三号库')");
    ASSERT_TRUE(RenameStorePos("A", "3", "东区库", "DQK"));
    EXPECT_EQ(content(t.db(), "aStorePos"), "A|3|东区库|DQK\nB|3|三号库|");
    // The inner select fixes the order in which list() joins the rows. Without coalesce a null
    // abbreviation would make the whole concatenation null and the row would drop out of the list.
    EXPECT_EQ(SqlValue("select list(ComUnit_ID || Client_ID || Client_Name || coalesce(C_Abbr, '-'), ',') from "
                              "(select * from aClient order by ComUnit_ID, Client_ID)"),
              "A03三号库-,A3东区库DQK,B3三号库-");
    EXPECT_EQ(SqlValue("select list(ComUnit_ID || SupplierCom_Name || coalesce(S_Abbr, '-'), ',') from "
                              "(select * from cSupplierCom order by ComUnit_ID)"),
              "A东区库DQK,B三号库-");
}

TEST(CodeTables, AWarehouseNameLongerThanItsColumnRenamesNothing) {
    TestDatabase t;
    exec(t.db(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('A', 3, '三号库')");
    // 41 characters against a limit of 40. The character takes three bytes in UTF-8, so the limit
    // is tested with a text that counts differently in characters and in bytes.
    EXPECT_FALSE(RenameStorePos("A", "3", QString(41, QChar(0x5E93)), "DQK"));
    EXPECT_EQ(t.dialogs.texts(), QStringList{"仓库名称超长，最长40位！"});
    EXPECT_EQ(content(t.db(), "aStorePos"), "A|3|三号库|");
}

// A column the vocabulary names that no table has would make every check refuse.
TEST(CodeTables, EveryTableKeyAndUseIsDefined) {
    for (const CodeTable& t : CodeTables()) {
        const TableDef* def = FindTable(t.table);
        ASSERT_NE(def, nullptr) << t.table;
        // Key and name columns are looked up only where a picker or an editor right is given; the
        // other tables need just their definition.
        if (*t.pickerRight || *t.editorRight) {
            EXPECT_NE(def->column(t.keyColumn()), nullptr) << t.table;
            EXPECT_NE(def->column(t.nameColumn()), nullptr) << t.table;
        }
        for (const CodeUse& use : t.uses) {
            // An entry without a table names no column to look up, so it is skipped.
            if (!use.table) continue;
            const TableDef* user = FindTable(use.table);
            ASSERT_NE(user, nullptr) << use.table;
            EXPECT_NE(user->column(use.column), nullptr) << use.table << '.' << use.column;
        }
    }
    EXPECT_EQ(FindCodeTable("V_aStorePos"), FindCodeTable("astorepos")) << "a table's view finds the table";
}
