#include "config/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "shell/operator.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"

#include <QFile>
#include <functional>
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

TEST(RecordCreators, AVehicleOwnerIsOneRecordPerCar) {
    TestDatabase t;
    unitWithCardPrefix();
    QString id;
    ASSERT_TRUE(DBVarObj->FindOrAddClient("01", "王五", id));   // an owner known before his car
    const struct { const char* name; const char* car; const char* id; } steps[] = {
        {"李四", "京A1", "01000002"},   // new
        {"李四", "京A1", "01000002"},   // found
        {"李四", "京B2", "01000003"},   // another car: another record
        {"李四", "京B2", "01000003"},   // found again, not made a third time
        {"王五", "沪C3", "01000001"},   // the record without a car takes it
        {"王五", "沪C3", "01000001"},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(DBVarObj->FindOrAddCarClient("01", s.name, "010-6", "轿车", s.car, "北京'路", "小刘", id)) << s.car;
        EXPECT_EQ(id, s.id) << s.name << s.car;
        EXPECT_EQ(value("select Car_No from aClient where Client_ID=?", {id}), QString::fromUtf8(s.car));
    }
    EXPECT_EQ(value("select Tel || '|' || Car_Type || '|' || Post_Addr || '|' || C_Seller || '|' || Leaguer_Card || '|' || trim(Sex) "
                    "from aClient where Client_ID='01000003'"),
              "010-6|轿车|北京'路|小刘|V000003|男");
    EXPECT_EQ(value("select count(*) from aClient"), "3");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

TEST(RecordCreators, ServiceItemTypedOnTheFly) {
    TestDatabase t;
    unitWithCardPrefix();
    QString id;
    ASSERT_TRUE(DBVarObj->FindOrAddServiceItem(" 洗车'精洗 ", id));
    EXPECT_EQ(id, "FW000003");   // after the three default items
    EXPECT_EQ(value("select Material_Name || '|' || Material_BigType || '|' || MidType_ID || '|' || Material_TinyType || '|' || "
                    "Use_Flag || '|' || M_Abbr from aMaterial where Material_ID=?", {id}),
              "洗车'精洗|FW|-|01|Y|XCJX");
    EXPECT_EQ(value("select count(*) from cMaterialTinyType where MaterialBigType_ID='FW' and MaterialTinyType_ID='01'"), "1");
    QString again;
    ASSERT_TRUE(DBVarObj->FindOrAddServiceItem("洗车'精洗", again));
    EXPECT_EQ(again, id);
    ASSERT_TRUE(DBVarObj->FindOrAddServiceItem("挂号费", again));
    EXPECT_EQ(again, "FW000000");
    // A goods item of the same name outside the service class is not a service item.
    InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", "01010001"}, {"Material_Name", "打蜡"}});
    ASSERT_TRUE(DBVarObj->FindOrAddServiceItem("打蜡", again));
    EXPECT_EQ(again, "FW000004");
    QString untouched = "x";
    EXPECT_TRUE(DBVarObj->FindOrAddServiceItem("  ", untouched));
    EXPECT_EQ(untouched, "x");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

TEST(RecordCreators, FailedCreationsOfOwnersAndItemsGiveNoId) {
    TestDatabase t;
    unitWithCardPrefix();
    const struct { const char* what; std::function<bool(QString&)> create; const char* count; } cases[] = {
        {"新建客户失败", [](QString& id) { return DBVarObj->FindOrAddCarClient("01", "赵六", "", "", "京A123456789012345", "", "", id); },
         "select count(*) from aClient"},
        {"新建服务项目失败", [](QString& id) { return DBVarObj->FindOrAddServiceItem(QString(130, QChar(0x6D17)), id); },
         "select count(*) from aMaterial where Material_ID not in ('FW000000','FW000001','FW000002')"},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        QString id = "x";
        EXPECT_FALSE(c.create(id)) << c.what;
        EXPECT_TRUE(id.isEmpty()) << c.what;
        EXPECT_EQ(value(c.count), "0") << c.what;
        ASSERT_EQ(t.dialogs.shown.size(), 1) << c.what;
        EXPECT_TRUE(t.dialogs.shown[0].text.contains(QString::fromUtf8(c.what))) << t.dialogs.shown[0].text.toStdString();
    }
}

TEST(RecordCreators, SqlServerBatchQuotesEveryTypedValue) {
    TestDatabase t;
    unitWithCardPrefix();
    AppSetup.DBMode = "SQL";   // the batch cannot run here: its text lands in the error log, literals masked
    QString id = "x";
    EXPECT_FALSE(DBVarObj->FindOrAddClient("01", "@CardNo') drop table aClient --", id));
    AppSetup.DBMode = "FB";
    EXPECT_TRUE(id.isEmpty());
    QFile f(MVars->LastErrorLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(log.contains("insert into aClient(ComUnit_ID,Client_ID,ClientType_ID,Client_Name,C_Abbr,Input_Date,Input_Man1,Tick_Level,"
                             "Agio_Rate,Province_ID,City_ID,Sex,Enrollment_ID,EduDegree_ID,Metier_ID,FamilyStructrue_ID,FamilyMInclude_ID,"
                             "Leaguer_Card,Code_Status)  values('?',@NewNo,'?','?','?','?','?','?','?','?','?','?','?','?','?','?','?',"
                             "@CardNo,'?')"))
        << log.toStdString();
    EXPECT_FALSE(log.contains("drop"));
}

TEST(RecordCreators, SqlServerCodeTablesNumberAndInsertInTheirBatch) {
    TestDatabase t;
    const struct { std::function<bool(QString&)> create; const char* numbering; const char* insert; } cases[] = {
        {[](QString& id) { return DBVarObj->FindOrAddColor("象牙'白", id); }, "select @MateID=max(Color_ID)+1 from cColor",
         " insert into cColor(Color_ID,Color_Name)  values(@MateID,'?')"},
        {[](QString& id) { return DBVarObj->FindOrAddMaterialUnit("盒'装", id); }, "from cMaterialUnit",
         " insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name)  values(@MateID,'?')"},
    };
    for (const auto& c : cases) {
        QFile::remove(MVars->LastErrorLogPath());
        AppSetup.DBMode = "SQL";   // the batch cannot run here: its text lands in the error log
        QString id = "x";
        const bool ok = c.create(id);
        AppSetup.DBMode = "FB";
        EXPECT_FALSE(ok) << c.insert;
        EXPECT_TRUE(id.isEmpty() || id == "0") << c.insert;
        QFile f(MVars->LastErrorLogPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(log.contains(c.numbering)) << log.toStdString();
        EXPECT_TRUE(log.contains(c.insert)) << log.toStdString();
        EXPECT_FALSE(log.contains("P_NEWCOLOR") || log.contains("P_NewMaterialUnit")) << log.toStdString();
    }
}
