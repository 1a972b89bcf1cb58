#include "config/sys_para.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "shell/operator.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

namespace {
QString value(const QString& sql, const QVariantList& v = {}) { return MVars->SqlValue(sql, v); }

void unitWithCardPrefix() {
    SqlExec(MainDatabase(), "insert into cComUnit (ComUnit_ID, ComUnit_Name, LeaguerCard_Pre) values ('1', '总店', 'V')");
    DBVarObj->CurComUnitID = "1";
    CurOperator.OperatorName = "王店长";
    MVars->InputDateText = "2024-01-15";
}
}  // namespace

TEST(RecordCreators, ClientTypedOnTheFlyIsCreatedOnce) {
    TestDatabase t;
    unitWithCardPrefix();
    QString id;
    ASSERT_TRUE(DBVarObj->FindOrAddClient("01", " 张三 ", id));
    EXPECT_EQ(id, "01000001");
    EXPECT_EQ(value("select Client_Name || '|' || C_Abbr || '|' || Leaguer_Card || '|' || trim(Sex) || '|' || Metier_ID || '|' || "
                    "trim(Code_Status) || '|' || Input_Man1 from aClient where Client_ID=?", {id}),
              "张三|ZS|V000001|男|15|使用|王店长");
    QString again;
    ASSERT_TRUE(DBVarObj->FindOrAddClient("01", "张三", again));
    EXPECT_EQ(again, id);
    QString other;
    ASSERT_TRUE(DBVarObj->FindOrAddClient("02", "张三", other));
    EXPECT_EQ(other, "02000001");
    EXPECT_EQ(value("select coalesce(trim(Sex), '-') || Leaguer_Card from aClient where Client_ID=?", {other}), "-V000002");
    QString quoted;
    ASSERT_TRUE(DBVarObj->FindOrAddClient("02", "O'Neil;药房", quoted));
    EXPECT_EQ(value("select Client_Name from aClient where Client_ID=?", {quoted}), "O'Neil;药房");
    EXPECT_EQ(value("select count(*) from aClient"), "3");
    QString none = "x";
    EXPECT_TRUE(DBVarObj->FindOrAddClient("01", "  ", none));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

TEST(RecordCreators, AFailedCreationSaysSoAndGivesNoId) {
    TestDatabase t;
    unitWithCardPrefix();
    QString id = "x";
    EXPECT_FALSE(DBVarObj->FindOrAddClient("01", QString(100, QChar(0x5F20)), id));   // longer than the name column
    EXPECT_TRUE(id.isEmpty());
    EXPECT_EQ(value("select count(*) from aClient"), "0");
    ASSERT_EQ(t.dialogs.shown.size(), 1);
    EXPECT_TRUE(t.dialogs.shown[0].text.contains("新建客户失败"));
}

TEST(RecordCreators, CodesAndFixedRecords) {
    TestDatabase t;
    unitWithCardPrefix();
    QString id;
    SysPara.IsHideColor = "N";
    ASSERT_TRUE(DBVarObj->FindOrAddColor("红", id));
    EXPECT_EQ(id, "1");
    ASSERT_TRUE(DBVarObj->FindOrAddColor("紫'红", id));
    EXPECT_EQ(id, QString::number(value("select max(Color_ID) from cColor").toInt()));
    EXPECT_EQ(value("select Color_Name from cColor where Color_ID=?", {id.toInt()}), "紫'红");
    SysPara.IsHideColor = "Y";
    ASSERT_TRUE(DBVarObj->FindOrAddColor("青", id));
    EXPECT_EQ(id, "0");
    EXPECT_EQ(value("select count(*) from cColor where Color_Name='青'"), "0");

    ASSERT_TRUE(DBVarObj->FindOrAddMaterialUnit("盒", id));
    const QString box = id;
    EXPECT_EQ(box.size(), 2);
    ASSERT_TRUE(DBVarObj->FindOrAddMaterialUnit("盒", id));
    EXPECT_EQ(id, box);

    SysPara.SysModel = 0;
    ASSERT_TRUE(DBVarObj->FindOrAddSupplier("1", "新药业", id));
    EXPECT_TRUE(id.isEmpty()) << "only the concise mode creates suppliers";
    SysPara.SysModel = 1;
    ASSERT_TRUE(DBVarObj->FindOrAddSupplier("1", "新药业", id));
    EXPECT_EQ(id, "0300001");

    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(DBVarObj->EnsurePersonalClient());
        EXPECT_TRUE(DBVarObj->EnsureOpeningSupplier("1"));
        EXPECT_TRUE(DBVarObj->EnsureMainStore("1"));
        EXPECT_TRUE(DBVarObj->EnsureServiceClass());
        EXPECT_TRUE(DBVarObj->EnsureMaterialClass("50"));
    }
    EXPECT_EQ(value("select count(*) from aClient where Client_ID='gr001' and C_Abbr='PTGRKH'"), "1");
    EXPECT_EQ(value("select count(*) from cSupplierCom where SupplierCom_ID='qch001'"), "1");
    EXPECT_EQ(value("select StorePos_Name from aStorePos where ComUnit_ID='1'"), "主仓库");
    EXPECT_EQ(value("select count(*) from cMaterialTinyType where MaterialTinyType_ID='01' and MaterialBigType_ID in ('FW','50')"), "2");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

TEST(RecordCreators, PaymentStateOfADocument) {
    TestDatabase t;
    DBVarObj->CurComUnitID = "1";
    const struct { const char* due; const char* paid; const char* mode; bool onlyOpen; } cases[] = {
        {"100", "0", "5", false}, {"100", "40", "0", false}, {"1,000.00", "1,000.00", "1", true},
    };
    for (const auto& c : cases) {
        QString sql;
        DBVarObj->OutAmtModeSql("P2401-00001", c.due, c.paid, sql);
        EXPECT_TRUE(sql.startsWith(QString(" update aOutMemo set AmtMode_ID=") + c.mode + " where OutBase_No ='P2401-00001' and ComUnit_ID='1'"))
            << sql.toStdString();
        EXPECT_EQ(sql.contains("(AmtMode_ID=0 or AmtMode_ID=5)"), c.onlyOpen);
    }
    QString sql;
    DBVarObj->InAmtModeSql("240115001", "50", "0", sql);
    EXPECT_EQ(sql, " update aAuditor set AmtMode_ID=5 where InWare_No ='240115001' and ComUnit_ID='1';");
}

TEST(RecordCreators, ReminderWindowsOverTheYearEndFindTheirRows) {
    TestDatabase t;
    DBVarObj->CurComUnitID = "1";
    MVars->LogDate = QDate(2024, 12, 25);
    const struct { const char* id; const char* birthday; const char* cal; } clients[] = {
        {"C1", "1990-12-28", "阳历"}, {"C2", "1985-01-05", "阳历"}, {"C3", "1980-01-20", "阳历"},
        {"C4", "1975-11-29", "阴历"},   // lunar 11-29: 2024-12-29 is lunar 2024-11-29
    };
    for (const auto& c : clients)
        InsertRow(MainDatabase(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", c.id}, {"BirthDay", c.birthday}, {"Birth_Cal", c.cal}});
    auto found = [](const QString& field) {
        QString cond;
        DBVarObj->DueDateFilter(field, 15, cond);
        return value("select list(Client_ID, ',') from (select Client_ID from aClient where 1=1 " + cond + " order by Client_ID)");
    };
    EXPECT_EQ(found("BirthDay1"), "C1,C2");
    EXPECT_EQ(found("BirthDay2"), "C4");
    QString cond;
    DBVarObj->DueDateFilter("Get_Days", 10, cond);
    EXPECT_EQ(cond, " and DuePay_Date<='2025-01-04' ");
    DBVarObj->DueDateFilter("Valid_Date", 10, cond);
    EXPECT_EQ(cond, " and Valid_Date between '2024-12-25' and '2025-01-04' ");
    MVars->LogDate = QDate::currentDate();
}
