#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {
QString value(const QString& sql, const QVariantList& v = {}) { return MVars->SqlValue(sql, v); }
}  // namespace

TEST(RecordCreators, AFailedCreationSaysSoAndGivesNoId) {
    TestDatabase t;
    UnitWithCardPrefix();
    QString id = "x";
    EXPECT_FALSE(DBVarObj->FindOrAddClient("01", QString(100, QChar(0x5F20)), id));   // longer than the name column
    EXPECT_TRUE(id.isEmpty());
    EXPECT_EQ(value("select count(*) from aClient"), "0");
    ASSERT_EQ(t.dialogs.shown.size(), 1);
    EXPECT_TRUE(t.dialogs.shown[0].text.contains("新建客户失败"));
}

TEST(RecordCreators, CodesAndFixedRecords) {
    TestDatabase t;
    UnitWithCardPrefix();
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

TEST(RecordCreators, FailedCreationsOfOwnersAndItemsGiveNoId) {
    TestDatabase t;
    UnitWithCardPrefix();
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
    UnitWithCardPrefix();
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
