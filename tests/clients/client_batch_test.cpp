// The client batch entry on a fresh embedded database: rows typed and imported, the codes of
// new names created once, the checks, and all rows saved together or none.
#include <gtest/gtest.h>

#include "clients/client_batch.h"
#include "common/excel_export.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "platform/dialog_host.h"
#include "tests/purchase/query_rows.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/batch_entry_test.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
using B = TClientBat_F;

// Builds workbooks in the layout of the form's shown columns and reads the saved clients back by
// SQL, so the results do not rest on what the grid shows.
class ClientBatchTest : public BatchEntryTest<B> {
protected:
    // A workbook of the template's columns with these rows (name, property, card, address, post code, ...).
    QString workbook(const QList<QStringList>& rows) { return BatchEntryTest::workbook(B(QStringLiteral("01")), rows, "clients.xlsx"); }
    // The shown column of a title, counted from 0 as the workbook counts.
    static int sheetColumn(const B& form, const QString& title) {
        // Only shown columns advance the count: with column 2 hidden, grid column 3 is sheet
        // column 1. An unknown or hidden title gives -1, which row() would use as an index, so its
        // titles must be shown ones.
        int i = 0;
        for (int c = 1; c < B::kColCount; ++c) {
            if (!form.Shown(c)) continue;
            if (form.cell(c, 0) == title) return i;
            ++i;
        }
        return -1;
    }
    static QStringList row(const B& form, std::initializer_list<std::pair<const char*, const char*>> cells) {
        // Cells not named stay empty. The size has to exceed the highest sheet column used.
        QStringList out(60);
        for (auto [title, text] : cells) out[sheetColumn(form, QString::fromUtf8(title))] = QString::fromUtf8(text);
        return out;
    }
    static QStringList saved() {
        // One text per client, the fields joined by "|". The left joins keep a client whose
        // province or city has no code row, so a missing code shows up as a gap and not as a
        // missing client.
        return QueryRows("select c.Client_ID, c.Client_Name, c.Post_Addr, p.Province_Name, y.City_Name, c.City_ID from aClient c "
                         "left join cProvince p on p.Province_ID=c.Province_ID left join cCity y on y.City_ID=c.City_ID "
                         "where c.ComUnit_ID='01' order by c.Client_ID");
    }
};
}  // namespace

TEST_F(ClientBatchTest, ImportedRowsKeepTheirTextAndNewNamesAreCodedOnce) {
    B form(QStringLiteral("01"));
    form.show();
    // The quotes, brackets and comma would show up any splitting or pasting of the text. All three
    // rows share a new province and the first two a new city, so codes made per row would give
    // duplicates.
    const QString file = workbook({row(form, {{"客户名称", "O'Neil(东区),药房"}, {"通讯地址", "人民路'1号"}, {"省份名称", "新疆"}, {"城市名称", "喀什"}}),
                                   row(form, {{"客户名称", "乙"}, {"省份名称", "新疆"}, {"城市名称", "喀什"}}),
                                   row(form, {{"客户名称", "丙"}, {"省份名称", "新疆"}, {"城市名称", "和田"}})});
    import(form, file);
    EXPECT_EQ(form.lRowCount->text(), "共有3条记录");
    EXPECT_EQ(form.cell(B::cName, 1), "O'Neil(东区),药房") << "texts stay as typed";
    form.resize(1000, 600);
    Screenshot(&form, "client_batch_grid");
    // Drops what the import showed, leaving only the two questions of the save to compare.
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES, IDYES};
    form.btnOK->click();
    EXPECT_EQ(t.dialogs.texts(), (QStringList{"当前所有信息都将保存在：普通客户客户类别中，继续吗？", "请仔细检查各列的标题与数据是否一致？继续保存吗？"}));
    // The province code is made during the save, so it is read back and not assumed. The city
    // codes extend it in order of appearance: 001 for the first two rows, 002 for the third.
    const QString province = QueryRows("select Province_ID from cProvince where Province_Name='新疆'").value(0);
    EXPECT_EQ(QueryRows("select count(*) from cProvince where Province_Name='新疆'"), QStringList{"1"});
    EXPECT_EQ(saved(), (QStringList{"01000001|O'Neil(东区),药房|人民路'1号|新疆|喀什|" + province + "001",
                                    "01000002|乙||新疆|喀什|" + province + "001", "01000003|丙||新疆|和田|" + province + "002"}));
    // The save writes the new numbers back into the grid: the unit 01 followed by six digits.
    EXPECT_EQ(form.cell(B::cID, 3), "01000003");
}

TEST_F(ClientBatchTest, AFailingRowSavesNothingAndKeepsTheGrid) {
    // The exception has to exist before the trigger that names it.
    exec("create exception E_TEST_ROW 'row refused'");
    exec("create trigger T_TEST_ROW for aClient before insert as begin if (new.Client_Name = '乙') then exception E_TEST_ROW; end");
    B form(QStringLiteral("01"));
    form.show();
    // The refused name is in the second row, so the first has already been accepted when the save
    // fails. Only a rollback of the whole transaction leaves the table empty.
    for (auto [r, name, province] : {std::tuple{1, "甲", "西藏"}, {2, "乙", "西藏"}, {3, "丙", "西藏"}}) {
        form.setCell(B::cName, r, QString::fromUtf8(name));
        form.setCell(B::cProvince, r, QString::fromUtf8(province));
    }
    // The cells were set by code and not typed, so the button is enabled by hand.
    form.btnOK->setEnabled(true);
    t.dialogs.answers = {IDYES};
    form.btnOK->click();
    EXPECT_TRUE(t.dialogs.texts().join('|').contains("row refused")) << t.dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(saved().isEmpty());
    // The province is new too, so its code row must vanish with the clients.
    EXPECT_EQ(QueryRows("select count(*) from cProvince where Province_Name='西藏'"), QStringList{"0"}) << "nor the code rows";
    EXPECT_EQ(form.cell(B::cName, 3), "丙");
    // The first row got no number in the grid either, so the corrected rows can be saved again as
    // new.
    EXPECT_TRUE(form.cell(B::cID, 1).isEmpty());
    EXPECT_TRUE(form.isVisible());
}

// Each case breaks one rule: 16 digits lie between the allowed 15 and 18, the post code has 7
// digits, and "0.8.1" has two points. The contact is only 16 characters long, so the limit of 30
// is not counted in characters; at two for each it makes 32.
TEST_F(ClientBatchTest, ChecksStopTheSaveAtTheirCell) {
    const struct {
        int row;
        int col;
        const char* text;
        const char* message;
    } cases[] = {
        {1, B::cName, "", "第一行必须输入客户！"},
        {2, 11, "1234567890123456", "身份证号只能15位或18位！"},
        {2, 6, "1000010", "邮编超长，最长6位！"},
        {2, B::cAgio, "0.8.1", "默认折扣率录入错误！"},
        {2, 41, "一二三四五六七八九十一二三四五六", "联系人超长，最长30位！"},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        B form(QStringLiteral("01"));
        form.show();
        // Both rows start out valid, and the case then overwrites a single cell, so only that cell
        // can cause the message.
        form.setCell(B::cName, 1, "甲");
        form.setCell(B::cName, 2, "乙");
        form.setCell(c.col, c.row, QString::fromUtf8(c.text));
        form.btnOK->setEnabled(true);
        form.btnOK->click();
        // The message stands alone: the check stops the save before the question about continuing.
        EXPECT_EQ(t.dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(form.StringGrid1->Col(), c.col) << c.message;
        EXPECT_TRUE(saved().isEmpty());
    }
}

TEST_F(ClientBatchTest, ClosingAsksAboutUnsavedRowsOnlyOnceSomethingWasTyped) {
    // The helper shared by the batch entries gets a factory and not a window, so it can make the
    // forms it closes itself.
    expectClosingAsksOnlyAfterTyping([] { return std::make_unique<B>(QStringLiteral("01")); });
}
