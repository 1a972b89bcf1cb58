/*
 * Exports grids to Excel workbooks and print output, then reads the files back to check cells,
 * messages and what was handed to the desktop. The fixture signs in an operator, and openGrid
 * fills tExport and opens the grid on it, so a test that exports the result grid calls it first.
 * Where the export asks for a file name, the test queues the answer before starting it, because
 * the file dialog blocks. Further tests cover missing rights, a full disk and the column chosen
 * for the title.
 */
#include "common/excel_export.h"

#include "common/result_grid.h"
#include "core/app_setup.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/picker_tables.h"
#include "tests/common/sheet_cells.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_disk.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QDir>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMap>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {
class ExcelExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The operator is global and some tests log in as another one, so the fixture starts again
        // from a blank operator.
        CurOperator = TsOperator();
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        CurOperator.OperatorName = QStringLiteral("管理员");
        MVars->FuncCaption = QStringLiteral("销售明细查询");
    }
    // A grid of `rows` rows and 20 columns: a name, a money column and 18 quantities.
    void openGrid(int rows) {
        QString cols = QStringLiteral("Row_ID integer, Material_Name varchar(20), Out_Amt numeric(18,2)");
        QString values = QStringLiteral(":i, 'G' || :i, :i / 100.0");
        for (int c = 0; c < 17; ++c) {
            cols += QStringLiteral(", Q%1 integer").arg(c);
            // The divisors run from 2 to 18, so mod never divides by zero. Q0 to Q16 with the
            // three columns above make 20.
            values += QStringLiteral(", mod(:i, %1)").arg(c + 2);
        }
        EnsureTable(QStringLiteral("tExport"), QStringLiteral("create table tExport (") + cols + ')');
        {
            QSqlQuery q(MainDatabase());   // executed directly: ":i" is the block's variable; commits when it goes
            // The loop runs inside the database, so 20000 rows take one statement instead of one
            // insert each. The first arg fills the row limit, the second the value list.
            ASSERT_TRUE(q.exec(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                              "insert into tExport values (%2); i = i + 1; end end")
                                   .arg(rows)
                                   .arg(values)))
                << q.lastError().text().toStdString();
        }
        // Just three columns get captions; the others fall back to their field names, which is why
        // T4 reads Q16.
        grid.SetCaptions({"Row_ID", "Material_Name", "Out_Amt"}, {"序号", "名称", "金额"});
        ASSERT_TRUE(grid.Open(QStringLiteral("select * from tExport order by Row_ID")));
    }
    TestDatabase t;
    TResultGrid grid;
};
}  // namespace

TEST_F(ExcelExportTest, GridOfTwentyThousandRowsInTheReportShape) {
    openGrid(20000);
    const QString file = t.home() + QStringLiteral("销售明细查询.xlsx");
    ExportGridToExcel(&grid, file, MVars->FuncCaption, QString(), QString(), QStringLiteral("    表格结束"));
    EXPECT_EQ(t.dialogs.texts(), QStringList{QStringLiteral("Excel文件保存完毕！")});
    const QMap<QString, QString> cells = sheetCells(file);
    EXPECT_EQ(cells.value("E1"), QStringLiteral("销售明细查询"));   // 20 fields: title in column 5
    EXPECT_TRUE(cells.value("B3").startsWith(QStringLiteral("打印日期：") + MVars->LogDateText));
    EXPECT_TRUE(cells.value("B3").endsWith(QStringLiteral("制表人：管理员")));
    EXPECT_EQ(cells.value("A4"), QStringLiteral("序号"));
    EXPECT_EQ(cells.value("C4"), QStringLiteral("金额"));
    EXPECT_EQ(cells.value("T4"), QStringLiteral("Q16"));
    EXPECT_EQ(cells.value("B5"), QStringLiteral("G1"));
    // Data begins in row 5, so the 20000th record is in row 20004, and its amount is 20000 / 100 =
    // 200.
    EXPECT_EQ(cells.value("C20004").toDouble(), 200.0);
    EXPECT_EQ(cells.value("A20005"), QStringLiteral("序号"));   // captions again below a long list
    EXPECT_EQ(cells.value("B20006"), QStringLiteral("    表格结束"));
}

TEST_F(ExcelExportTest, OperatorWithoutTheRightKeepsTheFileThatWasThere) {
    openGrid(10);
    const QString file = t.home() + QStringLiteral("old.xlsx");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();
    LogInAs(QStringLiteral("U1"), QStringLiteral("G1"), {QStringLiteral("XG")});
    ExportGridToExcel(&grid, file, QStringLiteral("标题"), QString(), QString(), QString());
    EXPECT_EQ(t.dialogs.texts(), QStringList{QStringLiteral("权限不够，请与超级管理员联系！")});
    // The right must be checked before the file is opened for writing; otherwise the refusal would
    // still have emptied the older file.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("kept"));

    LogInAs(QStringLiteral("U2"), QStringLiteral("G2"), {});
    ExportGridToExcel(&grid, PrintWorkbookFile(), QStringLiteral("标题"), QString(), QString(), QString());
    EXPECT_EQ(t.dialogs.shown.size(), 1);   // the print workbook is written without a message
    // As 20000 rows close in row 20006, ten rows close in row 16. The closing text passed in was
    // empty, and 表格结束： is written in its place.
    EXPECT_EQ(sheetCells(PrintWorkbookFile()).value("B16"), QStringLiteral("表格结束："));
}

TEST_F(ExcelExportTest, PrintGoesToAPdfWhenNoPrinterIsThere) {
    openGrid(120);
    // Has to exist before printing starts: while it lives, opened files are recorded here and no
    // viewer is launched.
    DesktopRecorder desktop;
    PrintGridReport(&grid, MVars->FuncCaption, QStringLiteral("   表格结束"));
    ASSERT_EQ(desktop.opened.size(), 1);
    QFile pdf(desktop.opened.first());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 5000);
}

TEST_F(ExcelExportTest, StringGridSheetIsAskedForAndLeftOpen) {
    QTableWidget sheet(3, 3);
    sheet.setHorizontalHeaderLabels({"编号", "入库数量", "备注"});
    sheet.setColumnHidden(2, true);
    sheet.setColumnWidth(0, 300);
    sheet.setItem(0, 0, new QTableWidgetItem(" A01 "));
    const QString file = t.home() + QStringLiteral("模板.xlsx");
    DesktopRecorder desktop;
    // Runs inside the file dialog's own loop. accept is protected in QFileDialog, so it is called
    // by name as a slot.
    QTimer::singleShot(0, [file] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->selectFile(file);
        QMetaObject::invokeMethod(dlg, "accept");
    });
    ExportStringGridToExcel(&sheet, QStringLiteral("模板"));
    EXPECT_EQ(desktop.opened, QStringList{file});
    const QMap<QString, QString> cells = sheetCells(file);
    EXPECT_EQ(cells.value("B1"), QStringLiteral("入库数量"));
    // The blanks around A01 in the sheet are trimmed on export.
    EXPECT_EQ(cells.value("A2"), QStringLiteral("A01"));
    EXPECT_FALSE(cells.contains("C1"));   // the hidden column stays out
}

// 存成 EXCEL 文件 on a disk that fills up while the workbook is written: the cause is said in
// Chinese and no file is left, neither an empty nor a cut one, and a workbook of the same name
// that was there stays as it was.
TEST_F(ExcelExportTest, AWorkbookTheDiskCannotHoldLeavesNoFileAndSaysWhy) {
    SmallDisk disk;
    // Where the small disk cannot be set up, Why gives the reason and the test is skipped, not
    // failed.
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    openGrid(3000);
    const struct {
        const char* what;
        qint64 room;
        QByteArray before;   // null: no file of that name
    } cases[] = {
        {"no room at all", 0, QByteArray()},
        {"room for a part", 8192, QByteArray()},
        {"over an older export", 8192, "an older workbook"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the filler of the previous case must go before the older workbook can
        // be written, and the disk is filled last so that just c.room bytes remain.
        disk.Free();
        const QString file = disk.Path() + QStringLiteral("销售明细查询.xlsx");
        QFile::remove(file);
        if (!c.before.isNull()) PutFile(file, c.before);
        ASSERT_TRUE(disk.Fill(c.room));
        // One message per case is asserted below, so those of the previous case must not be
        // counted.
        t.dialogs.shown.clear();
        QTimer::singleShot(0, [file] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->selectFile(file);
            QMetaObject::invokeMethod(dlg, "accept");
        });
        grid.N_EXCEL->trigger();
        ASSERT_EQ(t.dialogs.texts().size(), 1);
        EXPECT_EQ(t.dialogs.texts()[0], "文件保存失败：" + file + "：磁盘空间不足，请腾出磁盘空间后再试。");
        // Hidden files are listed too, so a temporary file left behind by the failed export would
        // show up. .filler belongs to the disk's filling and is left out.
        QStringList left = QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeAll(".filler");
        EXPECT_EQ(left, c.before.isNull() ? QStringList() : QStringList{"销售明细查询.xlsx"});
        if (!c.before.isNull()) {
            EXPECT_EQ(BytesOfFile(file), c.before);
        }
    }
}

TEST(ExportTitleColumn, HalfTheFieldsAtMostFive) {
    // 9 fields give 9 / 2 = 4, and 1 field gives 1 because there is no column 0. A long title
    // moves one column to the left, from 4 to 3 with 8 fields, but with 11 fields it stays in
    // column 5.
    const struct { int fields; const char* title; int column; } cases[] = {
        {9, "短标题", 4}, {11, "短标题", 5}, {8, "一个超过二十个字节的长标题", 3}, {8, "短标题", 4},
        {11, "一个超过二十个字节的长标题", 5},
        {1, "x", 1}, {5, "x", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportTitleColumn(c.fields, QString::fromUtf8(c.title)), c.column) << c.fields << c.title;
}

