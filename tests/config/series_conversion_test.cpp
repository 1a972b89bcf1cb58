// Series-conversion files: written in blocks of 300 rows, read back in one transaction that
// takes only the deletes and inserts of the series tables.
#include "tests/config/exchange_fixture.h"

#include "config/series_conversion.h"
#include "tests/support/small_disk.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

TEST_F(ExchangeTest, SeriesFilesAreNamedAfterTheChoiceAndWriteBlocksOf300Rows) {
    EXPECT_EQ(SeriesFileNames("/d/x.vxvt"), QStringList({"/d/x基础.vxvt", "/d/x采购.vxvt", "/d/x销售.vxvt", "/d/x财务.vxvt"}));

    exec("delete from cMaterialUnit");
    for (int i = 1; i <= 600; ++i)
        exec("insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values(?,?)", {QString::number(i), "盒\r\n" + QString::number(i)});
    const QString file = t.home() + "units.vxvt";
    ExchangeFile units(file, QString());
    WriteTableScript(MainDatabase(), "cMaterialUnit", units);
    ASSERT_TRUE(units.Commit());
    const QStringList lines = text(file).split("\r\n");
    ASSERT_EQ(lines.size(), 604);   // the delete, two blocks each closed by an empty line, and the end
    EXPECT_EQ(lines[0], "delete from cMaterialUnit;");
    EXPECT_TRUE(lines[1].startsWith("insert into cMaterialUnit(MATERIALUNIT_ID,MATERIALUNIT_NAME)Values('1','盒1');"))
        << lines[1].toStdString();
    EXPECT_EQ(lines[301], "");
    EXPECT_TRUE(lines[302].startsWith("insert into"));
    EXPECT_EQ(lines[602], "");

    // Only the base file when nothing else is ticked; its tables hold no password.
    exec("update sOperator set Pwd='hash$of$admin' where Operator_ID='ADMIN'");
    TselVxvt_F form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Screenshot(&form, "series");
    for (QCheckBox* b : {form.cbIn, form.cbOut, form.cbFinance})
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));   // on the box, not beside its text
    t.dialogs.files = {t.home() + "x.vxvt"};
    QTest::mouseClick(form.btnExport, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{"转换文件已保存到" + t.home() + "x基础.vxvt\r\n\r\n\r\n"}) << Messages().join("|").toStdString();
    EXPECT_FALSE(QFile::exists(t.home() + "x采购.vxvt"));
    const QString base = text(t.home() + "x基础.vxvt");
    EXPECT_TRUE(base.contains("insert into sOperator("));
    EXPECT_FALSE(base.contains("hash$of$admin"));

    // Read back by ADMIN: everything as it was, ADMIN's password kept.
    t.dialogs.shown.clear();
    t.dialogs.files = {t.home() + "x基础.vxvt"};
    t.dialogs.answers = {IDYES, IDYES};
    ImportFromOtherSeries();
    EXPECT_EQ(Messages().last(), "当前文件导入完毕！\r\n注：所有文件都导入完毕后必须重新登录本系统才能刷新数据！");
    EXPECT_EQ(value("select count(*) from cMaterialUnit"), "600");
    EXPECT_EQ(value("select Material_Name from aMaterial where Material_ID='XY010001'"), "儿童'感冒; 颗粒");
    EXPECT_EQ(value("select Pwd from sOperator where Operator_ID='ADMIN'"), "hash$of$admin");
}

// A file is written whole or not at all: a ticked group whose tables are all empty gets no file
// and no name in the message, and a disk that fills up leaves no file cut mid-statement.
TEST_F(ExchangeTest, SeriesFilesAreWholeOrAbsentAndOnlyThoseWrittenAreNamed) {
    const auto exportTo = [&](const QString& chosen, bool sales) {
        t.dialogs.shown.clear();
        TselVxvt_F form;
        form.show();
        if (!sales) QTest::mouseClick(form.cbOut, Qt::LeftButton, {}, QPoint(8, form.cbOut->height() / 2));
        t.dialogs.files = {chosen};
        QTest::mouseClick(form.btnExport, Qt::LeftButton);
    };
    exec("insert into aHold(ComUnit_ID,List_No,Hold_No,RowNo,Material_ID,Hold_Num) values('5',1,'H1',1,'XY010001',3)");
    exportTo(t.home() + "y.vxvt", true);   // every box ticked; the purchase and finance tables are empty
    EXPECT_EQ(Messages(), QStringList{"转换文件已保存到" + t.home() + "y基础.vxvt\r\n\r\n" + t.home() + "y销售.vxvt\r\n"})
        << Messages().join("|").toStdString();
    EXPECT_EQ(QDir(t.home()).entryList({"y*"}, QDir::Files), QStringList({"y基础.vxvt", "y销售.vxvt"}));
    EXPECT_TRUE(text(t.home() + "y销售.vxvt").startsWith("delete from aHold;\r\ninsert into aHold("));

    SmallDisk disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    RunSave([](SqlTransaction& tx) {
        for (int i = 0; i < 3000; ++i)
            tx.Exec("insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values(?,?)", {QString("U%1").arg(i), "盒"});
    });
    ASSERT_TRUE(disk.Fill(64 * 1024));
    exportTo(disk.Path() + "x.vxvt", false);
    EXPECT_EQ(Messages(), QStringList{"导出失败！\r\n无法写入文件：" + disk.Path() + "x基础.vxvt\r\n磁盘已满，未写完的文件已删除。"})
        << Messages().join("|").toStdString();
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{".filler"});
}

TEST_F(ExchangeTest, ASeriesImportIsAllOrNothingAndForTheSuperAdministratorOnly) {
    const QString file = t.home() + "bad.vxvt";
    QString lines = "delete from cMaterialUnit;\r\n";
    for (int i = 1; i <= 8; ++i) lines += QString("insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name)Values('U%1','箱');\r\n").arg(i);
    const QString before = value("select count(*) from cMaterialUnit");
    const struct {
        const char* name;
        QString tenth;
    } cases[] = {
        {"a value too long", "insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name)Values('TOO-LONG-ID','箱');"},
        {"a statement of its own", "update sOperator set Pwd='x';"},
        {"a table it does not hold", "insert into sDebug(Id)Values('1');"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(file, lines + c.tenth + "\r\n");
        t.dialogs.shown.clear();
        EXPECT_FALSE(RunSqlLinesFile(file));
        EXPECT_EQ(Messages().size(), 1);
        EXPECT_EQ(value("select count(*) from cMaterialUnit"), before);
    }

    CurOperator.OperatorID = "U1";
    t.dialogs.shown.clear();
    ImportFromOtherSeries();
    EXPECT_EQ(Messages(), QStringList{"对不起，只有以超级管理员登录才能使用此功能！"});
    EXPECT_TRUE(t.dialogs.fileRequests.isEmpty());
}
