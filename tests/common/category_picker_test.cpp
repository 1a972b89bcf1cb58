// The category goods picker, driven by keys and clicks.
#include "common/category_picker.h"

#include "common/button_edit.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "tests/common/modal_driver.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"
#include "goods/goods_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {
// The goods are in use and differ in number, abbreviation and big class alone; middle and small
// class are the same for all.
void addGoods(const QString& id, const QString& abbr, const QString& big) {
    InsertRow(MainDatabase(), QStringLiteral("aMaterial"),
              {{"Material_ID", id}, {"Material_Name", QStringLiteral("药") + id}, {"M_Abbr", abbr}, {"Use_Flag", "Y"},
               {"Material_BigType", big}, {"MidType_ID", "-"}, {"Material_TinyType", "01"}});
}

// Reads the goods numbers from the model in row order, so the tests check the order as well as the
// content.
QStringList listed(TSelByType_F& f) {
    QStringList ids;
    TResultModel* m = f.dxDBGrid1->Model();
    for (int r = 0; r < m->rowCount(); ++r) ids << m->RawText(r, m->FieldIndex(QStringLiteral("Material_ID")));
    return ids;
}

// Starts each test with a new database, two big classes and four goods, two in each class.
class CategoryPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Operator and parameters are globals that outlive a test, so they are put back to their
        // defaults before the values needed here are set.
        CurOperator = TsOperator{};
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        SysPara = TSysPara{};
        SysPara.FourDir = QStringLiteral("Y");
        SysPara.DigitNumOfNum = QStringLiteral("2");
        DBVarObj->CurComUnitID = QStringLiteral("01");
        // The classes already in the table are removed so that 01 is sure to be the first, which
        // the picker lists on opening.
        ExecBound(QStringLiteral("delete from cMaterialBigType"));
        for (const char* big : {"01", "02"})
            InsertRow(MainDatabase(), QStringLiteral("cMaterialBigType"),
                      {{"MaterialBigType_ID", big}, {"MaterialBigType_Name", QStringLiteral("大类") + big}});
        // Entered before 01000001 on purpose: a list in order of entry would differ from the
        // expected order by number.
        addGoods(QStringLiteral("01000003"), QStringLiteral("ABC"), QStringLiteral("01"));
        addGoods(QStringLiteral("01000001"), QStringLiteral("ABD"), QStringLiteral("01"));
        addGoods(QStringLiteral("02000001"), QStringLiteral("ABE"), QStringLiteral("02"));
        addGoods(QStringLiteral("02000002"), QStringLiteral("X%"), QStringLiteral("02"));
    }
    // The parameters changed here must not reach the tests of other fixtures in the same program.
    void TearDown() override { SysPara = TSysPara{}; }
    TestDatabase t;
};
}  // namespace

TEST_F(CategoryPickerTest, SmallClassNeedsTheBigAndMiddleClassFirst) {
    TSelByType_F f;
    f.show();
    EXPECT_EQ(listed(f), (QStringList{"01000001", "01000003"}));   // the first big class
    f.eMaterial_BigType->clear();
    f.RunClassQuery();
    // Taken with the big class empty. The two refused clicks must leave this list untouched, even
    // though the big class is filled in between them.
    const QStringList before = listed(f);
    f.TinyTypeButtonClick();
    f.eMaterial_BigType->setText(QStringLiteral("01"));
    f.TinyTypeButtonClick();
    EXPECT_EQ(t.dialogs.texts(), (QStringList{"请先选择大类", "请先选择中类"}));
    EXPECT_TRUE(f.eMaterial_TinyType->text().isEmpty());
    EXPECT_EQ(listed(f), before);
}

TEST_F(CategoryPickerTest, TypingAnAbbreviationClearsTheClassAndSearchesAll) {
    TSelByType_F f;
    f.show();
    // Opening the form preselects big class 01. If it still applied, 02000001 of class 02 would be
    // missing from the result.
    QTest::keyClicks(f.eM_Abbr, "AB");
    EXPECT_TRUE(f.eMaterial_BigType->text().isEmpty());
    EXPECT_EQ(listed(f), (QStringList{"01000001", "01000003", "02000001"}));
    f.eM_Abbr->clear();
    QTest::keyClicks(f.eM_Abbr, "X%");   // typed wildcards match literally
    EXPECT_EQ(listed(f), QStringList{"02000002"});
    f.eM_Abbr->clear();
    // As a wildcard, A% would match ABC, ABD and ABE; taken literally it matches none of them.
    QTest::keyClicks(f.eM_Abbr, "A%");
    EXPECT_TRUE(listed(f).isEmpty());
}

TEST_F(CategoryPickerTest, ReturnsEveryListedRowInQueryOrderOrTheTickedOnes) {
    {
        // The page shown on opening returns the whole list, as mode 0.
        TSelByType_F f;
        f.show();
        QTest::keyClicks(f.eM_Abbr, "AB");
        f.btnOK->click();
        EXPECT_EQ(f.ReturnMode(), 0);
        QStringList ids;
        // The keys of the returned records are in capitals, unlike the column name used elsewhere,
        // and a QVariantMap tells the two apart. The values are trimmed before they are compared.
        for (const QVariantMap& r : f.ReturnedRecords()) ids << r.value(QStringLiteral("MATERIAL_ID")).toString().trimmed();
        EXPECT_EQ(ids, (QStringList{"01000001", "01000003", "02000001"}));
    }
    {
        TSelByType_F f;
        f.show();
        // The second page returns ticked rows, and the button's caption changes with it.
        f.PageControlMode->setCurrentIndex(1);
        EXPECT_EQ(f.btnOK->text(), QStringLiteral("回带选中&O"));
        // Confirming without a tick is accepted: it gives mode 3 with no records, which a caller
        // has to expect.
        f.btnOK->click();   // nothing ticked
        EXPECT_EQ(f.ReturnMode(), 3);
        EXPECT_TRUE(f.ReturnedRecords().isEmpty());
    }
    {
        TSelByType_F f;
        f.show();
        // Down moves from 01000001, the first row, to 01000003, and Return then gives back that
        // row as mode 1.
        QTest::keyClick(f.eM_Abbr, Qt::Key_Down);
        QTest::keyClick(f.eM_Abbr, Qt::Key_Return);   // the current row alone
        EXPECT_EQ(f.ReturnMode(), 1);
        ASSERT_EQ(f.ReturnedRecords().size(), 1);
        EXPECT_EQ(f.ReturnedRecords()[0].value(QStringLiteral("MATERIAL_ID")).toString().trimmed(), QStringLiteral("01000003"));
    }
}

TEST_F(CategoryPickerTest, ShowStockWritesTheStockOfEveryListedItem) {
    // Two batches of one item in two stores, 5 - 1.5 = 3.5 and 2 - 0 = 2, so the item's stock is
    // spread over more than one row.
    InsertRow(MainDatabase(), QStringLiteral("aAuditor"),
              {{"ComUnit_ID", "01"}, {"List_No", 1}, {"InWare_No", "IN1"}, {"aOrder_ID", 1}, {"Material_ID", "01000001"},
               {"StorePos_ID", "1"}, {"In_Num", 5}, {"Out_Num", 1.5}});
    InsertRow(MainDatabase(), QStringLiteral("aAuditor"),
              {{"ComUnit_ID", "01"}, {"List_No", 2}, {"InWare_No", "IN2"}, {"aOrder_ID", 1}, {"Material_ID", "01000001"},
               {"StorePos_ID", "2"}, {"In_Num", 2}, {"Out_Num", 0}});
    // 99 marks a stock that was not rewritten; no item here has it as its real stock.
    ExecBound(QStringLiteral("update aMaterial set mRemain_Num=99"));
    TSelByType_F f;
    f.show();
    f.btnViewRemain->click();
    EXPECT_TRUE(t.dialogs.shown.isEmpty()) << t.dialogs.texts().join('|').toStdString();
    for (const char* id : {"01000001", "01000003"}) {
        // The expected stock comes from GetRemainNum, so the picker must agree with the program's
        // single-item lookup. Both sides are compared as text in quantity format. 01000003 has no
        // batches and covers the item without stock rows.
        QString expected;
        ASSERT_TRUE(GetRemainNum(QString::fromLatin1(id), QString(), expected));
        EXPECT_EQ(FormatQty(SqlValue(QStringLiteral("select mRemain_Num from aMaterial where Material_ID=?"),
                                                    {QString::fromLatin1(id)})),
                  expected)
            << id;
    }
    // 02000001 is in big class 02 and so not in the list, which opened on class 01; its mark must
    // survive.
    EXPECT_EQ(SqlValue(QStringLiteral("select mRemain_Num from aMaterial where Material_ID='02000001'")).toDouble(), 99);
    // The click must also leave the stock column visible.
    EXPECT_FALSE(f.dxDBGrid1->isColumnHidden(f.dxDBGrid1->Model()->FieldIndex(QStringLiteral("mRemain_Num"))));
}
