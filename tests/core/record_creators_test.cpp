/*
 * Checks the functions that find a record by its typed name or create it, and those that ensure a
 * fixed record exists. A creator returns a bool and hands the code back through its last argument;
 * the tests compare both with the table rows and the dialogs shown. Global settings in SysPara
 * change what is created, so each test sets those it relies on before calling. For SQL Server the
 * batch cannot run on the test database, so its text is read from the error log instead.
 */
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "tests/core/business_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"
#include "repair/repair_services.h"
#include "clients/client_services.h"
#include "purchase/purchase_services.h"
#include "goods/goods_services.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

// A refused insert must reach the user as one dialog and the caller as false with an empty id.
TEST(RecordCreators, AFailedCreationSaysSoAndGivesNoId) {
    TestDatabase t;
    UnitWithCardPrefix();
    DBVarObj->CurComUnitID = QString(16, '1');   // wider than the unit column: the engine refuses the row
    // Starts non-empty so that the check below proves the failed call cleared it, rather than left
    // it untouched.
    QString id = "x";
    EXPECT_FALSE(FindOrAddClient("01", "张三", id));
    EXPECT_TRUE(id.isEmpty());
    EXPECT_EQ(value("select count(*) from aClient"), "0");
    ASSERT_EQ(t.dialogs.shown.size(), 1);
    EXPECT_TRUE(t.dialogs.shown[0].text.contains("新建客户失败"));
}

// Steps share one database and one id variable, so their order matters: each call overwrites the
// id, and the settings switched on the way stay in force for the calls after them.
TEST(RecordCreators, CodesAndFixedRecords) {
    TestDatabase t;
    UnitWithCardPrefix();
    QString id;
    SysPara.IsHideColor = "N";
    ASSERT_TRUE(FindOrAddColor("红", id));
    EXPECT_EQ(id, "1");
    ASSERT_TRUE(FindOrAddColor("紫'红", id));
    // The new colour must carry the highest number in the table. Its name holds a quote, which has
    // to be stored as typed.
    EXPECT_EQ(id, QString::number(value("select max(Color_ID) from cColor").toInt()));
    EXPECT_EQ(value("select Color_Name from cColor where Color_ID=?", {id.toInt()}), "紫'红");
    // With colours hidden the call succeeds with the fixed id 0 and adds no row, so a caller
    // cannot take success as a sign that the colour was stored.
    SysPara.IsHideColor = "Y";
    ASSERT_TRUE(FindOrAddColor("青", id));
    EXPECT_EQ(id, "0");
    EXPECT_EQ(value("select count(*) from cColor where Color_Name='青'"), "0");

    ASSERT_TRUE(FindOrAddMaterialUnit("盒", id));
    const QString box = id;
    EXPECT_EQ(box.size(), 2);
    // The same name a second time must find the first record and give its code, not number a new
    // one.
    ASSERT_TRUE(FindOrAddMaterialUnit("盒", id));
    EXPECT_EQ(id, box);

    // Outside the concise mode the call returns true yet leaves the id empty; a caller has to test
    // the id as well as the result.
    SysPara.SysModel = 0;
    ASSERT_TRUE(FindOrAddSupplier("1", "新药业", id));
    EXPECT_TRUE(id.isEmpty()) << "only the concise mode creates suppliers";
    SysPara.SysModel = 1;
    ASSERT_TRUE(FindOrAddSupplier("1", "新药业", id));
    EXPECT_EQ(id, "0300001");

    // The second pass meets the records made by the first and must succeed without adding to them,
    // which the counts below confirm.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(EnsurePersonalClient());
        EXPECT_TRUE(EnsureOpeningSupplier("1"));
        EXPECT_TRUE(EnsureMainStore("1"));
        EXPECT_TRUE(EnsureServiceClass());
        EXPECT_TRUE(EnsureMaterialClass("50"));
    }
    EXPECT_EQ(value("select count(*) from aClient where Client_ID='gr001' and C_Abbr='PTGRKH'"), "1");
    EXPECT_EQ(value("select count(*) from cSupplierCom where SupplierCom_ID='qch001'"), "1");
    EXPECT_EQ(value("select StorePos_Name from aStorePos where ComUnit_ID='1'"), "主仓库");
    // One row for each of the two classes: 2 after both passes, where a repeated insert would give
    // 4.
    EXPECT_EQ(value("select count(*) from cMaterialTinyType where MaterialTinyType_ID='01' and MaterialBigType_ID in ('FW','50')"), "2");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

// A typed text longer than its column is refused in words before anything is looked up or
// written; a text of exactly the column's width, in Chinese characters, is stored whole.
TEST(RecordCreators, TextLongerThanItsColumnIsRefusedAndNothingIsStored) {
    TestDatabase t;
    UnitWithCardPrefix();
    SysPara.SysModel = 1;
    // The titles are part of the expected messages: 商品 begins the one for the service item and 业务员
    // the one for the seller, so they are fixed here.
    SysPara.GoodsTitle = "商品";
    SysPara.SellerTitle = "业务员";
    SysPara.IsHideColor = "N";
    const QString chinese500(500, QChar(0x5F20));
    // Limits count characters, not bytes. Several cases pass them narrowly: a name of 81 against
    // 80, a plate of 17 against 15, a seller of 12 against 10 and a colour of 11 against 10. Each
    // case names the table that must stay unchanged.
    const struct { std::function<bool(QString&)> create; const char* message; const char* table; } cases[] = {
        {[&](QString& id) { return FindOrAddClient("01", chinese500, id); }, "客户名称超长，最长80位！", "aClient"},
        {[](QString& id) { return FindOrAddClient("01", QString(81, 'a'), id); }, "客户名称超长，最长80位！", "aClient"},
        {[](QString& id) { return FindOrAddCarClient("01", "赵六", "", "", "京A123456789012345", "", "", id); },
         "车牌号超长，最长15位！", "aClient"},
        {[](QString& id) { return FindOrAddCarClient("01", "赵六", "", "", "京A1", "", "王小二王小二王小二王小二", id); },
         "业务员超长，最长10位！", "aClient"},
        {[&](QString& id) { return FindOrAddSupplier("1", chinese500, id); }, "供应商名称超长，最长60位！", "cSupplierCom"},
        {[](QString& id) { return FindOrAddServiceItem(QString(130, QChar(0x6D17)), id); }, "商品名称超长，最长120位！",
         "aMaterial"},
        {[](QString& id) { return FindOrAddColor("象牙白象牙白象牙白象牙", id); }, "颜色超长，最长10位！", "cColor"},
        {[&](QString& id) { return FindOrAddMaterialUnit(chinese500, id); }, "单位超长，最长60位！", "cMaterialUnit"},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        // Counted afresh for each case, so rows that the table already holds do not matter; only a
        // row added by the refused call would show.
        const QString before = value(QStringLiteral("select count(*) from ") + c.table);
        QString id = "x";
        EXPECT_FALSE(c.create(id)) << c.message;
        // Both an empty id and 0 count as no record, because the creators do not all report a
        // refusal with the same value.
        EXPECT_TRUE(id.isEmpty() || id == "0") << c.message;
        EXPECT_EQ(value(QStringLiteral("select count(*) from ") + c.table), before) << c.message;
        EXPECT_EQ(t.dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
    }
    QString id;
    // The accepted side of the limit: 80 Chinese characters take 240 bytes in UTF-8, yet they fit,
    // and char_length counts them as 80.
    ASSERT_TRUE(FindOrAddClient("01", QString(80, QChar(0x5F20)), id));
    EXPECT_EQ(value("select char_length(Client_Name) from aClient where Client_ID=?", {id}), "80");
}

TEST(RecordCreators, SqlServerBatchQuotesEveryTypedValue) {
    TestDatabase t;
    UnitWithCardPrefix();
    SqlServerMode sqlServer;   // the batch cannot run here: its text lands in the error log, literals masked
    QString id = "x";
    // The typed name imitates a batch variable, closes a quote and goes on with a statement. It
    // must stay inside one literal, which the log then shows as a single '?'.
    EXPECT_FALSE(FindOrAddClient("01", "@CardNo') drop table aClient --", id));
    sqlServer.End();
    EXPECT_TRUE(id.isEmpty());
    QFile f(LastErrorLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    // Only @NewNo and @CardNo stand unquoted, being variables of the batch itself; every other
    // value must appear as a masked literal, in the order of the columns.
    EXPECT_TRUE(log.contains("insert into aClient(ComUnit_ID,Client_ID,ClientType_ID,Client_Name,C_Abbr,Input_Date,Input_Man1,Tick_Level,"
                             "Agio_Rate,Province_ID,City_ID,Sex,Enrollment_ID,EduDegree_ID,Metier_ID,FamilyStructrue_ID,FamilyMInclude_ID,"
                             "Leaguer_Card,Code_Status)  values('?',@NewNo,'?','?','?','?','?','?','?','?','?','?','?','?','?','?','?',"
                             "@CardNo,'?')"))
        << log.toStdString();
    // Had the quote in the name ended its literal early, the rest would stand outside the mask and
    // this word would be readable in the log.
    EXPECT_FALSE(log.contains("drop"));
}

TEST(RecordCreators, SqlServerCodeTablesNumberAndInsertInTheirBatch) {
    TestDatabase t;
    // Each case pairs the text that finds the next number with the insert that uses it, both
    // expected in the same log. The quotes in the names must not break the literal, so '?' closes
    // the values.
    const struct { std::function<bool(QString&)> create; const char* numbering; const char* insert; } cases[] = {
        {[](QString& id) { return FindOrAddColor("象牙'白", id); }, "select @MateID=max(Color_ID)+1 from cColor",
         " insert into cColor(Color_ID,Color_Name)  values(@MateID,'?')"},
        {[](QString& id) { return FindOrAddMaterialUnit("盒'装", id); }, "from cMaterialUnit",
         " insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name)  values(@MateID,'?')"},
    };
    for (const auto& c : cases) {
        // Removing the log first makes sure that the text found below comes from this case and not
        // from the one before.
        QFile::remove(LastErrorLogPath());
        SqlServerMode sqlServer;   // the batch cannot run here: its text lands in the error log
        QString id = "x";
        const bool ok = c.create(id);
        sqlServer.End();
        EXPECT_FALSE(ok) << c.insert;
        EXPECT_TRUE(id.isEmpty() || id == "0") << c.insert;
        QFile f(LastErrorLogPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(log.contains(c.numbering)) << log.toStdString();
        EXPECT_TRUE(log.contains(c.insert)) << log.toStdString();
        // The number must come from the batch's own select, so neither of these procedure names
        // may appear in it.
        EXPECT_FALSE(log.contains("P_NEWCOLOR") || log.contains("P_NewMaterialUnit")) << log.toStdString();
    }
}
