// A result grid's layout file: written whole in one write at each save, the old layout kept
// when the new one cannot be written.
#include "common/result_grid.h"

#include "core/app_setup.h"
#include "core/mvars.h"
#include "platform/ini_file.h"
#include "tests/common/picker_tables.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_disk.h"
#include "tests/support/synced_writes.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace grid_layout_file_test {
// Index 2 is Out_Amt, so a width set on column 2 below is looked for in the section [Out_Amt] of
// the saved file.
const QStringList kFields{"Row_ID", "Material_Name", "Out_Amt", "Out_Num", "In_Date", "Remark"};

// A query window's grid of six columns over a few rows.
struct Window {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    TResultGrid* grid = new TResultGrid(form.get());
    Window() {
        form->setObjectName(QStringLiteral("QryLayout_F"));
        form->resize(900, 400);
        grid->resize(900, 400);
        grid->SetCaptions(kFields, {"序号", "名称", "金额", "数量", "入库日期", "备注"});
        grid->SetBaseSql(QStringLiteral("select * from tLayoutRows order by Row_ID"));
        EXPECT_TRUE(grid->OpenBase());
        grid->LoadGridLayout();
    }
};

class GridLayoutFile : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTable(QStringLiteral("tLayoutRows"),
                    QStringLiteral("create table tLayoutRows (Row_ID integer, Material_Name varchar(40), Out_Amt numeric(18,2), "
                                   "Out_Num numeric(18,4), In_Date date, Remark varchar(20))"));
        MVars->FuncCaption = QStringLiteral("布局查询");
        AppSetup.SysPath = t.home() + QStringLiteral("System");
        QDir().mkpath(AppSetup.SysPath);
    }
    TestDatabase t;
};

TEST_F(GridLayoutFile, ALayoutIsOneWholeWriteOfItsFileAndAFailedOneKeepsTheOld) {
    const QString folder = AppSetup.SysPath;
    {
        Window w;
        const QString file = w.grid->LayoutFileName();
        // A layout of an earlier version of the window: its gone column does not outlive the save.
        PutFile(file, "[QryLayout_F_dxDBGrid1]\nShowGrid=True\n\n[Gone_Field]\nWidth=70\n\n");
        w.grid->setColumnWidth(2, 133);
        // The counter starts after PutFile, so the one file placed and the one sync it reports
        // belong to SaveGridLayout alone.
        const SyncedWrites writes;
        w.grid->SaveGridLayout();
        EXPECT_EQ(writes.Placed(folder), QStringList{QFileInfo(file).fileName()});
        EXPECT_EQ(writes.Syncs(folder), 1);
        const TIniFile saved(file);
        EXPECT_FALSE(saved.SectionExists("Gone_Field"));
        EXPECT_EQ(saved.ReadString("Out_Amt", "Width", ""), "133");
        // One section for each of the six fields and one more, 7 in all; a merge with the earlier
        // layout would have left Gone_Field as an eighth.
        EXPECT_EQ(saved.Sections().size(), kFields.size() + 1);
    }

    // The failing save needs a disk that can be filled. Where none can be had the test is skipped
    // here, after the checks above have already run.
    SmallDisk disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    // Set before the window is made, so that loading and saving both use the layout file on the
    // small disk.
    AppSetup.SysPath = disk.Path();
    Window w;
    const QString file = w.grid->LayoutFileName();
    w.grid->setColumnWidth(2, 150);
    w.grid->SaveGridLayout();
    // The old bytes must hold 150 and not 90, or the comparison after the failed save could not
    // tell the old layout from the new one.
    const QByteArray before = BytesOfFile(file);
    ASSERT_TRUE(before.contains("Width=150"));
    w.grid->setColumnWidth(2, 90);
    ASSERT_TRUE(disk.Fill());
    w.grid->SaveGridLayout();
    EXPECT_EQ(BytesOfFile(file), before) << "the layout is the old one, whole";
    disk.Free();
    // The grid still holds the width 90 after the failed save, so saving again once there is room
    // is enough to write it.
    w.grid->SaveGridLayout();
    EXPECT_EQ(TIniFile(file).ReadString("Out_Amt", "Width", ""), "90");
}
}  // namespace grid_layout_file_test
