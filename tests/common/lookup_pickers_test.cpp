// The named lookups, driven through their windows as an operator would.
#include "common/code_picker.h"
#include "core/code_result.h"
#include "common/list_dialogs.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "core/sys_para.h"
#include "core/fb_catalogue.h"
#include "core/schema_catalogue.h"
#include "core/sql_transaction.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "tests/common/modal_driver.h"
#include "tests/common/picker_tables.h"
#include "tests/support/test_database.h"
#include "common/picker_services.h"
#include "common/record_pickers.h"

#include <QCheckBox>
#include <QLabel>
#include <QDateEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {
// Chooses the line with this text in the list chooser (an empty text cancels).
void chooseLine(const QString& line) {
    // The text is captured by copy because the handler runs later, when the chooser is open and
    // this function has returned.
    WhenShown<TcListBox_F>([line](TcListBox_F* box) {
        if (line.isEmpty()) return QTest::keyClick(box->ListBox1, Qt::Key_Escape);
        const auto found = box->ListBox1->findItems(line, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << line.toStdString();
        box->ListBox1->setCurrentItem(found[0]);
        QTest::keyClick(box->ListBox1, Qt::Key_Return);
    });
}

class LookupPickersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Operator, result and company unit are globals shared between tests, so each test starts
        // from a known login and an empty result.
        CurOperator = TsOperator{};
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        CodeResult.Clear();
        DBVarObj->CurComUnitID = QStringLiteral("01");
    }
    TestDatabase t;
};
}  // namespace

TEST_F(LookupPickersTest, GridFieldPickerGivesCodeAndWord) {
    // The chooser shows the word and the result carries both: choosing 禁用 gives the code S and the
    // name 禁用. A cancelled choice leaves both empty.
    const struct {
        const char* field;
        const char* chosen;   // empty: cancelled
        const char* code;
        const char* word;
    } cases[] = {
        {"Use_Flag", "禁用", "S", "禁用"}, {"Use_Flag", "使用", "Y", "使用"}, {"Use_Flag", "", "", ""},
        {"IsODC", "否", "N", "否"},         {"Is_ReVisit", "是", "Y", "是"},   {"IsODC", "", "", ""},
        {"Audit_State", "不通过", "U", "不通过"}, {"Audit_State", "通过", "V", "通过"},
    };
    for (const auto& c : cases) {
        // Without this a cancelled case could still show the code and word of the case before it.
        CodeResult.ClearRow();
        chooseLine(QString::fromUtf8(c.chosen));
        PickByFieldName(QString::fromLatin1(c.field), QString());
        EXPECT_EQ(CodeResult.Code(), QString::fromUtf8(c.code)) << c.field << ' ' << c.chosen;
        EXPECT_EQ(CodeResult.Name(), QString::fromUtf8(c.word)) << c.field << ' ' << c.chosen;
    }
}

TEST_F(LookupPickersTest, UnknownFieldOrTableOpensNothingAndLeavesTheResult) {
    // The fields are filled first, so that clearing the result would show up just as well as
    // writing to it.
    for (QString& f : CodeResult.crFields) f = QStringLiteral("kept");
    PickByFieldName(QStringLiteral("No_Such_Field"), QStringLiteral("x"));
    PickByTable(QStringLiteral("x"), QStringLiteral("cNoSuchTable"));
    PickByTable(QStringLiteral("x"), QStringLiteral("cprovince"));   // names compare with case
    for (const QString& f : CodeResult.crFields) EXPECT_EQ(f, QStringLiteral("kept"));
    // No handler waits here to close a window, so a modal picker that opened would hold up its
    // call above.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LookupPickersTest, OperatorListNeverCarriesThePassword) {
    // The row has a password, so the check below is about the column itself and not about an empty
    // value.
    ExecAll({QStringLiteral("insert into sOperator (Operator_ID, Operator_Name, Pwd) values ('0007', '王药师', 'secret-hash')")});
    WhenShown<TPopCode_F>([](TPopCode_F* f) {
        // -1 is the index of a field that the model does not have; a column merely hidden in the
        // grid would still be in the model.
        EXPECT_EQ(f->DBGrid_Code->Model()->FieldIndex(QStringLiteral("Pwd")), -1);
        EXPECT_EQ(f->height(), 300);
        QTest::keyClicks(f->Edit_Code, "000");   // locate: moves to the first ID that begins so
        QTest::keyClick(f->Edit_Code, Qt::Key_Return);
    });
    PickOperator(QString());
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Operator_ID")), QStringLiteral("0007"));
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Operator_Name")), QStringLiteral("王药师"));
}

TEST_F(LookupPickersTest, StaffPickerFiltersOnTheServerAndTakesTheRow) {
    InsertRows(QStringLiteral("aStuff"), QStringLiteral("Stuff_ID,Stuff_Name,Stuff_Abbr,Stuff_No,Duty"),
               {{1, "张一", "ZY", "A1", "店员"}, {2, "李二", "LE", "B2", "店长"}});
    WhenShown<TPopCode_F>([](TPopCode_F* f) {
        EXPECT_TRUE(f->btnAdd->isVisible());   // staff may be added on the spot
        // Of the two rows just the one with number B2 has a B in its number, abbreviation or ID,
        // so one row is left and Return takes 李二.
        QTest::keyClicks(f->Edit_Code, "B");
        EXPECT_EQ(f->DBGrid_Code->RecordCount(), 1);
        QTest::keyClick(f->Edit_Code, Qt::Key_Return);
    });
    PickStaff(QStringLiteral("ignored"), QString());
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Stuff_Name")), QStringLiteral("李二"));
    EXPECT_EQ(CodeResult.Field(QStringLiteral("Stuff_No")), QStringLiteral("B2"));
}

// XC limits the list to the clients the operator entered; "显示所有" drops the caller's
// salesman condition only.
TEST_F(LookupPickersTest, ClientListKeepsOwnEntriesAfterShowAll) {
    LogInAs(QStringLiteral("张三"), QStringLiteral("G1"), {QStringLiteral("XC")});
    SysPara.ViewSeller = QStringLiteral("Y");
    // C1 passes every condition. C2 has another salesman, C3 was entered by 赵六, and C4 is not in
    // use. The caller's salesman condition therefore leaves C1, and showing all brings back C2 but
    // neither C3 nor C4.
    InsertRows(QStringLiteral("aClient"), QStringLiteral("ComUnit_ID,Client_ID,Client_Name,C_Abbr,Code_Status,Input_Man1,C_Seller"),
               {{"01", "C1", "甲药房", "JYF", "使用", "张三", "李四"},
                {"01", "C2", "乙药房", "YYF", "使用", "张三", "王五"},
                {"01", "C3", "丙药房", "BYF", "使用", "赵六", "李四"},
                {"01", "C4", "丁药房", "DYF", "禁用", "张三", "王五"}});
    WhenShown<TPopCode_F>([](TPopCode_F* f) {
        EXPECT_EQ(f->DBGrid_Code->RecordCount(), 1);   // C1: entered by 张三, salesman 李四
        ASSERT_TRUE(f->cbViewAll->isVisibleTo(f));
        f->cbViewAll->click();
        EXPECT_EQ(f->DBGrid_Code->RecordCount(), 2);   // C1, C2: still only 张三's clients in use
        // A second click puts the caller's condition back, so the box works both ways in one
        // window.
        f->cbViewAll->click();
        EXPECT_EQ(f->DBGrid_Code->RecordCount(), 1);
    });
    PickClient(QString(), QStringLiteral(" and ComUnit_ID='01'  and C_Seller='李四' "));
    // SysPara outlives the test; the setting is emptied so that later tests do not run with it.
    SysPara.ViewSeller.text.clear();
}

TEST_F(LookupPickersTest, DateStartsOnTheBusinessDateWhenTheTextIsNoDate) {
    MVars->LogDate = QDate(2024, 3, 5);
    // 2023-02-30 has the right form but is no day of the calendar, so it falls back like the empty
    // text. Blanks around a good date are dropped.
    const struct {
        const char* text;
        QDate start;
    } cases[] = {{"2023-02-30", QDate(2024, 3, 5)}, {"", QDate(2024, 3, 5)}, {" 2023-12-01 ", QDate(2023, 12, 1)}};
    for (const auto& c : cases) {
        WhenShown<TPopDate_F>([&c](TPopDate_F* d) {
            EXPECT_EQ(d->eSelect_Date->date(), c.start) << c.text;
            // OK without touching the date returns the start date, so the same value checks both
            // the window and the result.
            d->btnOK->click();
        });
        QString result;
        PickDate(QString::fromLatin1(c.text), result);
        EXPECT_EQ(result, c.start.toString(QStringLiteral("yyyy-MM-dd")));
    }
    WhenShown<TPopDate_F>([](TPopDate_F* d) { d->btnCancel->click(); });
    // Cancelling empties the caller's text; the x shows that it was cleared and not just left as
    // it was.
    QString result = QStringLiteral("x");
    PickDate(QString(), result);
    EXPECT_TRUE(result.isEmpty());
}

TEST(FitGridColumns, CaptionsTakeTheirBytesAndShareTheRoomLeft) {
    TStringGrid grid(4, 2);
    grid.SetCells(1, 0, QStringLiteral("数量"));   // 4 bytes: 32 pixels
    grid.SetCells(2, 0, QStringLiteral("Batch"));  // 5 bytes: 40
    grid.SetCells(3, 0, QStringLiteral("单价"));
    // -1 marks a hidden column: it takes no part in the sharing and keeps its -1.
    grid.SetColWidths(3, -1);
    // The first column counts towards the total width, so its own width is added to the room asked
    // for below.
    const int first = grid.ColWidths(0);
    FitGridColumnsTo(&grid, first + 72 + 11);      // 11 pixels left for two columns: 5 each
    // 32 + 5 = 37 and 40 + 5 = 45. The 11 pixels are split in whole numbers, and the odd one is
    // left over.
    EXPECT_EQ(grid.ColWidths(1), 37);
    EXPECT_EQ(grid.ColWidths(2), 45);
    EXPECT_EQ(grid.ColWidths(3), -1);
    FitGridColumnsTo(&grid, 10);                    // narrower than the captions: nothing spread
    EXPECT_EQ(grid.ColWidths(1), 32);
    // Fitting all columns also gives the hidden column 3 a width, unlike the calls above.
    FitAllGridColumns(&grid);
    EXPECT_NE(grid.ColWidths(3), -1);
}

// The record pickers of the editors, the GSP registers, the clinic and the money windows: each
// lists its own columns, searches its own column and keeps its own conditions, with the caller's
// filter before them.
TEST_F(LookupPickersTest, RecordPickersListTheirColumnsAndSearchTheirColumn) {
    // The GSP registers' views belong to the drug series: its login's upgrade makes them.
    for (const char* view : {"V_gStoreRec", "V_gNotQuaMedi"})
        if (!FbCatalogue(MainDatabase()).ViewExists(QLatin1String(view)))
            SqlExec(MainDatabase(), ProgramSchema(true).view(QLatin1String(view))->text);
    // Two batches of M1 came in with 5 each. B-GONE has 5 out and nothing left, B-LEFT has 1 out
    // and 4 left, so the stock picker may list a single M1.
    ExecAll({QStringLiteral("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,In_Date,Material_ID,In_Num,Out_Num,Back_Num,"
                            "Unit_Price,StorePos_ID,iBillType_ID,Audit_State,Batch_No,Pre_RetailPrice) "
                            "values('01',1,'IN1',1,'2025-06-10','M1',5,5,0,2,1,1,'I','B-GONE',3)"),
             QStringLiteral("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,In_Date,Material_ID,In_Num,Out_Num,Back_Num,"
                            "Unit_Price,StorePos_ID,iBillType_ID,Audit_State,Batch_No,Pre_RetailPrice) "
                            "values('01',2,'IN1',2,'2025-06-10','M1',5,1,0,2,1,1,'I','B-LEFT',3.5)")});
    // One entry for each picker: the call, the captions in screen order, the caption of the search
    // field, and the first column of the rows where the case checks it. An empty list means that
    // the rows are not compared.
    const struct {
        std::function<void()> pick;
        QStringList captions;
        const char* searchCaption;
        QStringList listed;   // the first column of the rows, when the case lists some
    } cases[] = {
        {[] { PickStockBatch(QString(), QStringLiteral(" and Material_ID='M1' ")); },
         {"编号", "名称", "批号", "预定零售价"}, "批号", {"M1"}},
        {[] { PickDebtOutBill(QString(), QStringLiteral(" and ComUnit_ID='01' ")); },
         {"业务单号", "业务日期", "应收金额", "实收金额", "欠 款", "经手人"}, "业务单号", {}},
        {[] { PickSupplierPay(QString()); },
         {"序号", "往来单位", "付款日期", "业务单号", "实收金额", "支票号", "支出类型", "经手人"}, "往来单位", {}},
        {[] { PickOperatorWithGroup(QString(), QString()); }, {"操作员编号", "操作员", "操作员组"}, "操作员编号", {}},
        {[] { PickClientForEdit(QString(), QString()); },
         {"客户编号", "     客 户     ", "会员卡号", "简码", "客户类别", "类别编号", "业务员"}, "简码", {}},
        {[] { PickSupplierForEdit(QString(), QString()); },
         {"编号", "供应商", "付款期限(天)", "简码", "供应商级别", "类别编号"}, "简码", {}},
        {[] { PickTrainRec(QString(), QString()); }, {"序号", "开始时间", "结束时间", "授课人", "参加人员", "培训内容"}, "开始时间", {}},
        {[] { PickNotQuaMedi(QString(), QString()); }, {"序号", "药品编号", "药品名称", "检验时间", "检验人", "不合格数量"}, "药品编号", {}},
        {[] { PickStoreRec(QString(), QString()); }, {"序号", "登记日期", "仓  库", "上午温度", "上午相对湿度"}, "登记日期", {}},
        {[] { PickEquipment(QString(), QString()); }, {"序号", "设备名称", "规格型号", "生产厂家", "责任人"}, "设备名称", {}},
    };
    // The settings are in place before the first pick; 业务员 is the word expected as the last
    // caption of the client picker.
    SysPara.SellerTitle = QStringLiteral("业务员");
    SysPara.ViewBatch_No = QStringLiteral("Y");
    SysPara.ViewChkMan = QStringLiteral("Y");
    for (const auto& c : cases) {
        QStringList captions, listed;
        QString search;
        // Starts as true, so a window that never opened fails the check for a plain picker instead
        // of passing it.
        bool maintenance = true;
        // The locals can be captured by reference because the pick opens the window and returns
        // within the same round of the loop.
        WhenShown<TPopCode_F>([&](TPopCode_F* f) {
            const TResultModel* m = f->DBGrid_Code->Model();
            for (int col : f->DBGrid_Code->VisibleColumnsInOrder()) captions << m->Caption(col);
            // The first field of the model, with the blanks around it dropped before the
            // comparison.
            for (int r = 0; r < m->rowCount(); ++r) listed << m->RawText(r, 0).trimmed();
            search = f->Label_Code->text();
            maintenance = f->btnAdd->isVisible();
        });
        c.pick();
        // The joined captions name the case in each failure message that follows, as the cases
        // carry no name of their own.
        SCOPED_TRACE(c.captions.join(',').toStdString());
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(search, QString::fromUtf8(c.searchCaption));
        EXPECT_FALSE(maintenance) << "a plain picker";
        if (!c.listed.isEmpty()) {
            EXPECT_EQ(listed, c.listed) << "only the batch with stock left";
        }
    }
}
