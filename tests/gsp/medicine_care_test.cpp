// The medicine care window driven by its buttons and keys: the whole store's batches in stock,
// the unit's next care number, the check columns' byte limits, a stock-in bill's lines, and a
// saved document modified without losing a saved line.
#include "common/value_format.h"
#include "gsp/medicine_care.h"
#include "gsp/medicine_care_query.h"
#include "common/button_edit.h"
#include "common/string_grid.h"
#include "core/fb_catalogue.h"
#include "core/schema_catalogue.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "tests/common/modal_driver.h"
#include "tests/config/record_window_fixture.h"
#include "tests/support/utf8_text.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
using M = TMediCare_F;

// Each test starts from a fixture that fixes the login date, the operator and the goods title,
// then seeds stores, goods and earlier care documents for two units. Tests add stock through
// stockIn, queue the answer to a coming dialog, and only then click, since the click runs the
// dialog. They edit the grid through typeInto, read it back through cell, and finally query
// gMediCare to see what was really stored. Unit 2's rows are there to show that unit 1's windows
// leave them alone.
class MediCare : public RecordWindowTest {
protected:
    // The globals are set before a test body builds its window. The 2025 date matters because the
    // expected care numbers, such as 2025-010, carry that year.
    MediCare() {
        SysPara.GoodsTitle = u("药品");
        SysPara.Need_InAudit = QStringLiteral("N");
        MVars->LogDate = QDate(2025, 3, 5);
        MVars->LogDateText = QStringLiteral("2025-03-05");
        CurOperator.OperatorName = u("王药师");
        // The care view and numbering belong to the drug series: the login's upgrade makes them.
        if (!FbCatalogue(MainDatabase()).ViewExists(QStringLiteral("V_gMediCare")))
            SqlExec(MainDatabase(), ProgramSchema(true).view(QStringLiteral("V_gMediCare"))->text);
        // The procedure is installed for every test, while the view is made only when the database
        // lacks it.
        SqlExec(MainDatabase(), ReplacingFbText(ProgramSchema(true).procedure(QStringLiteral("P_GetMaxNo_MediCare"))->text));
        for (const char* unit : {"1", "2"})
            SqlExec(MainDatabase(), "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values (?, 1, ?)",
                    {QLatin1String(unit), u("主仓库")});
        for (const auto& [id, name] : {std::pair{"G1", "阿莫西林胶囊"}, {"G2", "板蓝根颗粒"}, {"FW1", "代煎费"}})
            SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name, Use_Flag) values (?, ?, 'Y')",
                    {QLatin1String(id), u(name)});
        // The unit's last care of the year, and another unit's later one.
        SqlExec(MainDatabase(), "insert into gMediCare (ComUnit_ID, ListNo, Care_No, Care_Date) values ('1', 1, '2025-009', '2025-01-10')");
        // If numbering ignored the unit, the next number would follow 2025-050 and not 2025-009,
        // so the expected 2025-010 proves the unit is respected.
        SqlExec(MainDatabase(), "insert into gMediCare (ComUnit_ID, ListNo, Care_No, Care_Date) values ('2', 1, '2025-050', '2025-01-10')");
    }
    // Writes one audited stock line in store 1; what remains in stock is in minus out. The braced
    // list is evaluated left to right, so ++list raises the counter first and List_No and
    // aOrder_ID get the same new value.
    void stockIn(const char* unit, const char* bill, const char* goods, const char* batch, double in, double out,
                 const char* face = "") {
        SqlExec(MainDatabase(),
                "insert into aAuditor (ComUnit_ID, List_No, aOrder_ID, InWare_No, Material_ID, StorePos_ID, In_Num, Out_Num, "
                "Batch_No, Valid_Date, Face_Quali, In_Date, Audit_State, iBillType_ID) values (?, ?, ?, ?, ?, 1, ?, ?, ?, "
                "'2027-06-30', ?, '2025-03-01', 'V', 1)",
                {QLatin1String(unit), ++list, list, QLatin1String(bill), QLatin1String(goods), in, out, QLatin1String(batch), u(face)});
    }
    // Columns and rows here count from 1 as in Cells, while setCurrentCell counts from 0, hence
    // the two subtractions: row 1 is Qt row 0.
    static void typeInto(M& w, int col, int row, const QString& text) {
        w.StringGrid1->setCurrentCell(row - 1, col - 1);
        TypeText(w.StringGrid1, text);
    }
    static QString cell(const M& w, int col, int row) { return w.StringGrid1->Cells(col, row).trimmed(); }
    // GoogleTest builds a new fixture for each test, so the numbering restarts at 1 every time.
    int list = 0;
};
}  // namespace

// Six stock lines go in and two must come out, each of the other four failing for a different
// reason. The same window is then edited, saved and used again for a second document.
TEST_F(MediCare, WholeStoreTakesTheBatchesInStockAndSavesUnderTheUnitsNextNumber) {
    stockIn("1", "RK1", "G1", "B1", 10, 4);
    stockIn("1", "RK1", "G1", "B2", 5, 5);             // sold out
    stockIn("1", "RK1", "G2", "", 8, 0);               // no batch
    stockIn("1", "RK1", "FW1", "B3", 1, 0);            // a service
    stockIn("1", "RK2", "G2", "B5", 3, 0, "破损");
    stockIn("2", "RK9", "G2", "B9", 7, 0);             // another unit's
    M w;
    w.show();
    // The choice is set up before the click, because the store has to be picked while the click is
    // still being handled.
    PickRow(QStringLiteral("1"));
    QTest::mouseClick(w.btnAddBat, Qt::LeftButton);
    ASSERT_EQ(w.ActionCode, 'A');
    EXPECT_EQ(w.eCare_No->text(), QStringLiteral("2025-010"));
    EXPECT_EQ(w.eStorePos_Name->text(), u("主仓库"));
    EXPECT_FALSE(w.eStorePos_ID->isEnabled());
    // The empty goods ID in row 3 shows that the list ends after B1 and B5.
    EXPECT_EQ(cell(w, M::cBatch, 1) + '|' + cell(w, M::cBatch, 2) + '|' + cell(w, M::cID, 3), QStringLiteral("B1|B5|"));
    // 10 taken in less 4 given out leaves 6.
    EXPECT_EQ(StrToFloatSafe(cell(w, M::cStock, 1)), 6);
    EXPECT_EQ(cell(w, M::cFace, 1) + cell(w, M::cOther, 1) + cell(w, M::cResult, 1), u("合格合格合格"));
    EXPECT_EQ(cell(w, M::cFace, 2), u("破损")) << "the batch's own finding stands";
    // The sum of both lines: 6 of B1 and 3 of B5.
    EXPECT_EQ(StrToFloatSafe(w.eSumCare_Num->text()), 9);

    // Goods, batch and stock are not typed over; eleven characters are too many for 外观质量.
    typeInto(w, M::cStock, 1, QStringLiteral("9"));
    EXPECT_EQ(StrToFloatSafe(cell(w, M::cStock, 1)), 6);
    typeInto(w, M::cFace, 1, u("包装完好无破损无霉变无"));
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{u("外观质量超长，最长10个汉字！")});
    EXPECT_EQ(w.StringGrid1->Col(), int(M::cFace));
    // Exactly ten characters, the longest text the message allows, so the save further down goes
    // through.
    typeInto(w, M::cFace, 1, u("包装完好无破损无霉变"));
    QTest::keyClick(w.StringGrid1, Qt::Key_Return);
    EXPECT_EQ(cell(w, M::cCheckMan, 1), u("王药师")) << "Enter gives row 1 the operator as checker";
    w.eRemark->setText(u("季度养护"));
    w.resize(1000, 640);
    Shot(&w, QStringLiteral("gsp_medicine_care"));
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(w.SavedNo, QStringLiteral("2025-010"));
    EXPECT_EQ(w.ActionCode, '0');
    EXPECT_TRUE(w.btnPrintChk->isEnabled());
    EXPECT_EQ(value("select list(RowNo || ':' || Batch_No || ':' || cast(Care_Num as integer) || ':' || Face_Quali || ':' || "
                    "coalesce(Remark, ''), ',') from (select * from gMediCare where ComUnit_ID='1' and Care_No='2025-010' "
                    "order by RowNo)"),
              u("1:B1:6:包装完好无破损无霉变:季度养护,2:B5:3:破损:"));

    // The next document takes the next number.
    PickRow(QStringLiteral("1"));
    QTest::mouseClick(w.btnAddBat, Qt::LeftButton);
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(w.SavedNo, QStringLiteral("2025-011"));
}

TEST_F(MediCare, AStoreWithoutStockSaysSoAndStaysIdle) {
    // 5 in and 5 out leave nothing, so the store has a stock line but no stock.
    stockIn("1", "RK1", "G1", "B1", 5, 5);
    M w;
    w.show();
    PickRow(QStringLiteral("1"));
    QTest::mouseClick(w.btnAddBat, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{u("没有库存！")});
    EXPECT_EQ(w.ActionCode, '0');
    EXPECT_TRUE(w.btnAddBat->isEnabled());
    EXPECT_FALSE(w.btnOK->isEnabled());
}

TEST_F(MediCare, AStockInBillGivesItsLinesAndAModifiedDocumentKeepsItsSavedLines) {
    for (const char* batch : {"B1", "B2", "B3"}) stockIn("1", "RK7", "G1", batch, 2, 0);
    M w;
    w.show();
    PickRow(QStringLiteral("RK7"));
    // The Yes must be waiting before the click, which asks for confirmation before it imports.
    t.dialogs.answers << IDYES;
    QTest::mouseClick(w.btnLoadFromIn, Qt::LeftButton);
    ASSERT_EQ(w.ActionCode, 'A');
    EXPECT_EQ(Messages(), QStringList{u("确实要将入库单 RK7 的数据直接导入吗？")});
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(cell(w, M::cBatch, r), QStringLiteral("B%1").arg(r));
        EXPECT_EQ(cell(w, M::cCheckMan, r), u("王药师"));
        EXPECT_EQ(cell(w, M::cResult, r), u("合格"));
    }
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    ASSERT_EQ(w.SavedNo, QStringLiteral("2025-010"));

    // A second window has to load the document from the database, so what it shows cannot be left
    // over from the first.
    M again;
    ASSERT_TRUE(again.OpenDocument(QStringLiteral("2025-010"), 'E'));
    again.show();
    EXPECT_EQ(again.windowTitle(), u("修改养护记录"));
    // Qt row 1 is the second line, B2, which is already saved.
    again.StringGrid1->setCurrentCell(1, M::cFace - 1);
    // Forgets the dialogs recorded so far, so the next check sees only the refusal to delete.
    t.dialogs.shown.clear();
    QTest::keyClick(again.StringGrid1, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(Messages(), QStringList{u("已保存过，不能删除！")});
    typeInto(again, M::cResult, 2, u("退回"));
    QTest::keyClick(again.StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(again.DataChanged);
    // Three lines with only B2 changed show that modifying neither lost nor doubled a saved line.
    EXPECT_EQ(value("select list(Batch_No || ':' || Do_Desc, ',') from (select * from gMediCare where ComUnit_ID='1' and "
                    "Care_No='2025-010' order by RowNo)"),
              u("B1:合格,B2:退回,B3:合格"));

    M browse;
    ASSERT_TRUE(browse.OpenDocument(QStringLiteral("2025-010"), '0'));
    EXPECT_EQ(browse.windowTitle(), u("浏览养护记录"));
    EXPECT_FALSE(browse.btnOK->isVisible());
    EXPECT_FALSE(browse.OpenDocument(QStringLiteral("2025-050"), '0')) << "another unit's document";
}

TEST_F(MediCare, TheQueryListsTheUnitsLinesAndReopensADocumentToModify) {
    // Both units get a document numbered 2025-003, so the number alone does not identify one.
    // ListNo starts at 2 because the fixture's own row holds 1 in each unit.
    for (const auto& [unit, list, row, batch] : {std::tuple{"1", 2, 1, "B1"}, {"1", 3, 2, "B2"}, {"2", 2, 1, "B9"}})
        SqlExec(MainDatabase(),
                "insert into gMediCare (ComUnit_ID, ListNo, Care_No, Care_Date, RowNo, Material_ID, StorePos_ID, Batch_No, "
                "Care_Num, Do_Desc) values (?, ?, '2025-003', '2025-02-01', ?, 'G1', 1, ?, 2, '合格')",
                {QLatin1String(unit), list, row, QLatin1String(batch)});
    TMediCareQry_F q;
    q.show();
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 0) << "nothing is listed before 查询";
    EXPECT_FALSE(q.BtnInmemo->isEnabled());
    ASSERT_TRUE(q.RunQuery());
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 3) << "the unit's 2025-009 and 2025-003, not the other unit's line";
    EXPECT_TRUE(q.BtnInmemo->isEnabled());
    q.dxDBGrid1->LocateRow(QStringLiteral("Care_No"), QStringLiteral("2025-003"));
    // Registered before the click, since the care window opens modally and the handler has to work
    // while the click is still waiting.
    OnModal([](QWidget* w) {
        auto* f = qobject_cast<TMediCare_F*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->eCare_No->text(), QStringLiteral("2025-003"));
        f->StringGrid1->SetCells(M::cResult, 2, u("销毁"));
        f->btnOKClick();
        // If the save left the window open, it is closed here; otherwise the modal loop would go
        // on and the click would not return.
        if (f->isVisible()) f->reject();
    });
    QTest::mouseClick(q.BtnInmemo, Qt::LeftButton);
    EXPECT_EQ(value("select Do_Desc from gMediCare where ComUnit_ID='1' and Batch_No='B2'"), u("销毁"));
    // The save must match on unit as well as number, or this line would have changed too.
    EXPECT_EQ(value("select Do_Desc from gMediCare where ComUnit_ID='2' and Care_No='2025-003'"), u("合格"));
    EXPECT_EQ(q.FocusedText(QStringLiteral("Care_No")), QStringLiteral("2025-003"));
}

TEST_F(MediCare, TheGridMenuOffersTheLineCommandsWhereTheirButtonsStand) {
    // ListNo is row + 1, giving 2 and 3, because the fixture already uses 1 for this unit.
    for (int row = 1; row <= 2; ++row)
        SqlExec(MainDatabase(),
                "insert into gMediCare (ComUnit_ID, ListNo, Care_No, Care_Date, RowNo, Material_ID, StorePos_ID, Batch_No, "
                "Care_Num) values ('1', ?, '2025-004', '2025-02-01', ?, 'G1', 1, 'B1', 2)",
                {row + 1, row});
    for (const char mode : {'E', '0'}) {
        M w;
        ASSERT_TRUE(w.OpenDocument(QStringLiteral("2025-004"), mode));
        w.show();
        // Emitting the signal by hand lets the menu set its items' visibility without being
        // opened.
        emit w.PopupMenu1->aboutToShow();
        const bool modify = mode == 'E';
        for (QAction* item : {w.NLoc, w.NInsert, w.NDelete}) EXPECT_EQ(item->isVisible(), modify) << mode << item->text().toStdString();
        EXPECT_TRUE(w.NRemainNum->isVisible());
        // The remaining steps need the delete command, which is hidden when the document is only
        // browsed.
        if (!modify) continue;
        w.PopupMenu1->popup(w.mapToGlobal(QPoint(40, 40)));
        Shot(w.PopupMenu1, QStringLiteral("gsp_care_menu"));
        w.PopupMenu1->hide();
        // 删除一行 of the menu refuses a saved line as the button does.
        w.StringGrid1->setCurrentCell(0, M::cFace - 1);
        t.dialogs.shown.clear();
        w.NDelete->trigger();
        EXPECT_EQ(Messages(), QStringList{u("已保存过，不能删除！")});
    }
}
