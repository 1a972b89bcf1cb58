/*
 * Opens the goods query window for ordinary goods or for service items and checks its list, the
 * switching of the use flag and the stock column. open() builds the window and clicks bAppend,
 * after which shown() and focus() work on the rows in the grid. Button clicks change the database,
 * so their effect is read back from aMaterial and not just from the grid.
 */
#include "core/sql_exec.h"
#include "goods/goods_query.h"

#include "core/sys_para.h"
#include "goods/goods_commands.h"
#include "tests/config/record_window_fixture.h"

#include <QPushButton>

namespace {
// Goods 05030001 (stock 3 in unit 1, 4 more in unit 2), 05030002 (disabled, no stock) and the
// three default service items.
class GoodsQuery : public RecordWindowTest {
protected:
    // Both goods start with mRemain_Num 99, which agrees with no stock row, so the 3 and 0
    // expected later show that the column was really written.
    GoodsQuery() {
        SysPara.GoodsTitle = QStringLiteral("商品");
        CurOperator.P1 = CurOperator.P2 = CurOperator.P3 = true;
        for (const char* sql : {
                 "insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('05','西药')",
                 "insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) values('05','-','03','针剂')",
                 "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag,mRemain_Num) "
                 "values('05030001','青霉素','QMS','05','-','03','Y',99)",
                 "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag,mRemain_Num) "
                 "values('05030002','链霉素','LMS','05','-','03','S',99)",
                 "insert into aAuditor(ComUnit_ID,List_No,InWare_No,Material_ID,StorePos_ID,In_Num,Out_Num,Back_Num) values('1',1,'R1','05030001',1,5,2,0)",
                 "insert into aAuditor(ComUnit_ID,List_No,InWare_No,Material_ID,StorePos_ID,In_Num,Out_Num,Back_Num) values('2',1,'R1','05030001',1,4,0,0)",
             })
            ExecBound(QString::fromUtf8(sql));
    }
    ~GoodsQuery() override { SysPara = TSysPara(); }

    void open(char kind) {
        form = std::make_unique<TMaterialQuery_F>(kind);
        form->show();
        QApplication::setActiveWindow(form.get());
        QTest::mouseClick(form->bAppend, Qt::LeftButton);
    }
    QStringList shown() const {
        QStringList codes = ListedGoodsCodes(form->dxDBGrid1);
        codes.sort();
        return codes;
    }
    // Searches the rows the model has read so far, which is enough for these few goods. A code
    // that is not among them leaves the cursor where it was, without a failure.
    void focus(const QString& code) {
        TResultModel* m = form->dxDBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, m->FieldIndex("Material_ID")).trimmed() == code) form->dxDBGrid1->setCurrentIndex(m->index(r, 1));
    }
    std::unique_ptr<TMaterialQuery_F> form;
};
}  // namespace

TEST_F(GoodsQuery, EachKindListsOnlyItsOwnGoodsAlsoAfterShowAll) {
    // 05030002 is disabled and must still be listed: the kind decides what appears here, not the
    // use flag.
    const struct { char kind; QStringList codes; } cases[] = {
        {'M', {"05030001", "05030002"}},
        {'F', {"FW000000", "FW000001", "FW000002"}},
    };
    for (const auto& c : cases) {
        open(c.kind);
        EXPECT_EQ(shown(), c.codes) << c.kind;
        // Showing all records must lift no more than the search conditions; the other kind stays
        // out.
        form->dxDBGrid1->NViewAllRec->trigger();
        EXPECT_EQ(shown(), c.codes) << c.kind;
        EXPECT_TRUE(form->btnStatus->isEnabled());
    }
    // Checked on the window left by the last round, the one for service items.
    EXPECT_FALSE(form->dxDBGrid1->NColunnSet->isVisible());
    open('M');
    Shot(form.get(), "goods_query");
}

TEST_F(GoodsQuery, TogglingTheUseFlagAndWritingTheStockColumn) {
    open('M');
    // The steps build on each other: 05030001 goes from Y to S and back in the third step,
    // 05030002 from S to Y. Both directions are covered, and one goods is switched twice.
    const struct { const char* code; const char* flag; } cases[] = {{"05030001", "S"}, {"05030002", "Y"}, {"05030001", "Y"}};
    for (const auto& c : cases) {
        focus(QLatin1String(c.code));
        // Queued anew for each click, since every switch asks for confirmation.
        t.dialogs.answers = {IDYES};
        QTest::mouseClick(form->btnStatus, Qt::LeftButton);
        EXPECT_EQ(value("select Use_Flag from aMaterial where Material_ID=?", {QLatin1String(c.code)}), c.flag) << c.code;
        // The cursor must still stand on the switched goods, so that a further click would meet
        // the same one.
        EXPECT_EQ(form->dxDBGrid1->Model()->RawText(form->dxDBGrid1->currentIndex().row(), form->dxDBGrid1->Model()->FieldIndex("Material_ID")).trimmed(),
                  c.code);
    }
    EXPECT_TRUE(DBVarObj->DataChanged);

    QTest::mouseClick(form->btnViewRemain, Qt::LeftButton);
    // Unit 1 has 5 in less 2 out, which gives 3. The 4 held by unit 2 are left out; with them it
    // would be 7.
    EXPECT_EQ(value("select mRemain_Num from aMaterial where Material_ID='05030001'").toDouble(), 3);
    EXPECT_EQ(value("select mRemain_Num from aMaterial where Material_ID='05030002'").toDouble(), 0);
    EXPECT_FALSE(form->dxDBGrid1->isColumnHidden(form->dxDBGrid1->Model()->FieldIndex("mRemain_Num")));
}
