/*
 * Fires two menu commands and the stock button of the goods dictionary window, then checks what
 * they stored and what the grid lists. The constructor inserts its rows before it builds the
 * window, so the form opens on them. Answers queued in t.dialogs before a command reply to the
 * questions it asks, and value() reads the outcome from the tables, independently of the grid.
 */
#include "core/sql_exec.h"
#include "goods/goods_dictionary.h"

#include "common/result_grid.h"
#include "core/sys_para.h"
#include "goods/goods_commands.h"
#include "tests/config/record_window_fixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {
// Class 05/03 with three goods; 05030001 has a stock-in row of unit 1 (5 in, 2 out).
class DictionaryCommands : public RecordWindowTest {
protected:
    DictionaryCommands() {
        SysPara.GoodsTitle = QStringLiteral("商品");
        for (const char* sql : {
                 "insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('05','西药')",
                 "insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) values('05','-','03','针剂')",
                 "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
                 "values('05030001','青霉素','QMS','05','-','03','Y')",
                 "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
                 "values('05030002','青霉素钠','QMSN','05','-','03','Y')",
                 "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
                 "values('05030003','链霉素','LMS','05','-','03','Y')",
                 "insert into aAuditor(ComUnit_ID,List_No,InWare_No,Material_ID,StorePos_ID,In_Num,Out_Num,Back_Num) values('1',1,'R1','05030001',1,5,2,0)",
             })
            ExecBound(QString::fromUtf8(sql));
        form = std::make_unique<TWareIni_F>('M');
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    // SysPara is global, so the title set here would otherwise carry over into the next test.
    ~DictionaryCommands() override { SysPara = TSysPara(); }
    // A missing action ends this helper alone; the failure is recorded and the calling test runs
    // on.
    void trigger(const char* name) {
        auto* a = form->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    std::unique_ptr<TWareIni_F> form;
};
}  // namespace

TEST_F(DictionaryCommands, BatchDisableAfterASearchTakesExactlyTheListedGoods) {
    form->eM_Abbr->setFocus();
    type(form->eM_Abbr, QStringLiteral("QMS"));
    QCoreApplication::processEvents();
    // QMS is found in the short codes QMS and QMSN but not in LMS. The command works on this list,
    // so a wrong count makes the later checks pointless.
    ASSERT_EQ(ListedGoodsCodes(form->dxDBGrid1).size(), 2);
    t.dialogs.answers = {IDYES};
    trigger("NUseFlag_Bad");
    // The inner query sorts first, so that the joined text has a fixed order to compare with.
    EXPECT_EQ(value("select list(Material_ID) from (select Material_ID from aMaterial where Use_Flag='S' order by Material_ID)"),
              "05030001,05030002");
    EXPECT_EQ(value("select Use_Flag from aMaterial where Material_ID='05030003'"), "Y");
}

TEST_F(DictionaryCommands, StockColumnAndTheDeletionOfUnusedGoods) {
    QTest::mouseClick(form->btnViewRemain, Qt::LeftButton);
    // 5 in less 2 out leaves 3; 05030003 has no stock row and reads as 0.
    EXPECT_EQ(value("select mRemain_Num from aMaterial where Material_ID='05030001'").toDouble(), 3);
    EXPECT_EQ(value("select mRemain_Num from aMaterial where Material_ID='05030003'").toDouble(), 0);
    EXPECT_FALSE(form->dxDBGrid1->isColumnHidden(form->dxDBGrid1->Model()->FieldIndex("mRemain_Num")));

    form->dxDBGrid1->setCurrentIndex(form->dxDBGrid1->Model()->index(0, 0));
    t.dialogs.answers = {IDYES, IDYES};
    trigger("NDelTiny");
    EXPECT_EQ(value("select list(Material_ID) from aMaterial where Material_BigType='05'"), "05030001");
    // Of the three goods, 05030001 has a stock-in row and stays, the other two go. The questions
    // are recorded before this report, hence last().
    EXPECT_EQ(Messages().last(), "已删除2个商品，1个已被单据使用的商品保留未删除。");
    EXPECT_EQ(ListedGoodsCodes(form->dxDBGrid1), QStringList{"05030001"});
}
