/*
 * Drives the goods dictionary window through its class tree, quick search and buttons, and
 * compares grid, messages and tables with the rows the fixture inserted. A test calls open() once
 * its rows and settings are in place, moves the window with click(), search() or selectRow(), and
 * reads the list back with shownCodes(). The goods card is modal and holds up the click that opens
 * it, so its steps are handed to OnModal beforehand. Settings and the logged-in operator are
 * global state that the window shares with the tests.
 */
#include "core/sql_exec.h"
#include "goods/goods_dictionary.h"

#include "common/result_grid.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_card.h"
#include "tests/common/picker_tables.h"
#include "tests/config/record_window_fixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

namespace {
// Two big classes both named 西药 (01 and 05), a class 03 中成药, unit 支; goods in each and a
// name holding "%".
class GoodsDictionary : public RecordWindowTest {
protected:
    GoodsDictionary() {
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.FourDir = QStringLiteral("N");
        CurOperator.P1 = CurOperator.P2 = CurOperator.P3 = true;
        for (const char* sql : {
                 "insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('01','西药')",
                 "insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('03','中成药')",
                 "insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('05','西药')",
                 "insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) values('01','-','02','感冒药')",
                 "insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) values('03','-','01','感冒药')",
                 "insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) values('05','-','01','针剂')",
                 "insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values('1','支')",
             })
            ExecBound(QString::fromUtf8(sql));
        const struct { const char* id; const char* name; const char* abbr; const char* big; const char* tiny; } goods[] = {
            {"01020001", "板蓝根颗粒", "BLGKL", "01", "02"},
            {"01020002", "50%葡萄糖", "50PTT", "01", "02"},
            {"01020003", "5葡萄糖", "5PTT", "01", "02"},
            {"03010001", "板蓝根片", "BLGP", "03", "01"},
            {"05010001", "青霉素针", "QMSZ", "05", "01"},
        };
        // All five goods share unit 1, limits 3 and 30 and pattern 10g, which a new goods is later
        // expected to take over. The values are bound, so a name such as 50%葡萄糖 goes in exactly as
        // written.
        for (const auto& g : goods)
            ExecBound(QStringLiteral("insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,"
                                            "Material_TinyType,Material_Unit,Lowest_Num,Top_Num,Material_Pattern,Create_Addr,Use_Flag) "
                                            "values(?,?,?,?,'-',?,'1',3,30,'10g','广州','Y')"),
                             {QString::fromUtf8(g.id), QString::fromUtf8(g.name), QString::fromUtf8(g.abbr),
                              QString::fromUtf8(g.big), QString::fromUtf8(g.tiny)});
    }
    ~GoodsDictionary() override { SysPara = TSysPara(); }

    // Can be called again within a test: the new window is built while the old one still exists,
    // and the assignment then destroys the old one. Making it the active window lets its fields
    // take the keyboard focus.
    void open(char kind = 'M') {
        form = std::make_unique<TWareIni_F>(kind);
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    // The model reads long lists in parts, so without FetchAll() the loop would miss rows not read
    // yet. Sorting makes the result independent of the order in the grid.
    QStringList shownCodes() const {
        TResultModel* m = form->dxDBGrid1->Model();
        m->FetchAll();
        QStringList codes;
        for (int r = 0; r < m->rowCount(); ++r) codes << m->RawText(r, m->FieldIndex("Material_ID")).trimmed();
        codes.sort();
        return codes;
    }
    void selectRow(const QString& code) { ASSERT_TRUE(form->Locate(code)) << code.toStdString(); }
    // The path holds child positions counted from the single top node: {} is that node itself,
    // {"1", "0"} the first small class of the second big class. A position past the last child
    // gives nullptr, which click() reports as a failure.
    QTreeWidgetItem* treeNode(const QStringList& path) const {
        QTreeWidgetItem* n = form->TreeView1->topLevelItem(0);
        for (int depth = 0; depth < path.size(); ++depth) {
            const int index = path[depth].toInt();
            if (!n || index >= n->childCount()) return nullptr;
            n = n->child(index);
        }
        return n;
    }
    // The handler is called directly and takes no argument, so the current item has to be set
    // first to tell it which node is meant.
    void click(QTreeWidgetItem* n) {
        ASSERT_NE(n, nullptr);
        form->TreeView1->setCurrentItem(n);
        form->TreeView1Click();
    }
    // Clears the field first so that the text replaces an earlier search, then lets pending events
    // run before the caller looks at the grid.
    void search(const QString& text) {
        form->eM_Abbr->setFocus();
        form->eM_Abbr->clear();
        type(form->eM_Abbr, text);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<TWareIni_F> form;
};
}  // namespace

TEST_F(GoodsDictionary, TreeNodesShowTheGoodsOfTheirOwnClass) {
    open();
    // Opening shows the first big class.
    EXPECT_EQ(shownCodes(), QStringList({"01020001", "01020002", "01020003"}));
    // Two big classes named 西药 and two small classes named 感冒药 keep their own goods.
    const struct { QStringList path; QStringList codes; const char* big; const char* tiny; } cases[] = {
        {{"0"}, {"01020001", "01020002", "01020003"}, "01", "02"},
        {{"2"}, {"05010001"}, "05", "01"},
        {{"1", "0"}, {"03010001"}, "03", "01"},
        {{"0", "0"}, {"01020001", "01020002", "01020003"}, "01", "02"},
        {{}, {"01020001", "01020002", "01020003", "03010001", "05010001"}, "01", "02"},
    };
    // A big class is expected to set its first small class too: {"2"} gives 05 with 01. The top
    // node has no class of its own; the 01 and 02 expected there are both the first classes of the
    // tree and those of the step before.
    for (const auto& c : cases) {
        click(treeNode(c.path));
        EXPECT_EQ(shownCodes(), c.codes) << c.path.join('/').toStdString();
        EXPECT_EQ(form->CurBigType, c.big) << c.path.join('/').toStdString();
        EXPECT_EQ(form->CurTinyType, c.tiny) << c.path.join('/').toStdString();
    }
    Shot(form.get(), "goods_dictionary");
}

TEST_F(GoodsDictionary, QuickSearchMatchesOverEveryClassAndTakesWildcardsLiterally) {
    // With look N the short code alone is matched, with Y the name as well. "%" shows both rules:
    // no short code holds it, so N finds nothing, while Y finds just 50%葡萄糖. Taken as a wildcard
    // it would list all five goods.
    const struct { const char* look; const char* text; QStringList codes; } cases[] = {
        {"N", "BLG", {"01020001", "03010001"}},
        {"N", "%", {}},
        {"Y", "%", {"01020002"}},
        {"Y", "葡萄糖", {"01020002", "01020003"}},
        {"Y", "'", {}},
        // Lower case is taken as the goods pickers take it.
        {"N", "blg", {"01020001", "03010001"}},
        {"Y", "blg", {"01020001", "03010001"}},
    };
    // Each round opens a new window, which starts on class 01. That 03010001 still turns up for
    // BLG shows that the search is not bound to the class in the tree.
    for (const auto& c : cases) {
        SysPara.CnAbbrLook = QString::fromLatin1(c.look);
        open();
        search(QString::fromUtf8(c.text));
        EXPECT_EQ(shownCodes(), c.codes) << c.look << " " << c.text;
    }
    // An emptied field lists every class.
    search("Q");
    // The last letter is removed by a real key press, so emptying the field takes the same way as
    // typing. All five goods must follow, not just the three of class 01 that the window opened
    // with.
    key(form->eM_Abbr, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownCodes(), QStringList({"01020001", "01020002", "01020003", "03010001", "05010001"}));
    // Spaces never reach a short code.
    search("B L G");
    EXPECT_EQ(form->eM_Abbr->text(), "BLG");
    // Covers the searches above as well, so the single quote has raised no error message either.
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

TEST_F(GoodsDictionary, NewGoodsTakeTheClassAndLimitsOfTheRowUnderTheCursor) {
    open();
    click(treeNode({"0"}));
    search("BLG");   // the row of class 03 while the tree shows class 01
    selectRow("03010001");
    QString proposed, big, tiny, unit, low, pattern, title;
    // Set up before btnAdd is clicked, because that click returns only after the card has closed.
    // The card's texts are copied into the locals while it is open and compared afterwards. F5
    // saves the goods, and close() lets the click return.
    OnModal([&](QWidget* w) {
        auto* card = qobject_cast<TWareHouseIn_F*>(w);
        ASSERT_NE(card, nullptr) << (w ? w->metaObject()->className() : "none");
        title = card->windowTitle();
        proposed = card->Text("eMaterial_ID");
        big = card->Text("eMaterial_BigType");
        tiny = card->Text("eMaterial_TinyType");
        unit = card->Text("eMaterial_Unit");
        low = card->Text("eLowest_Num");
        pattern = card->Text("eMaterial_Pattern");
        TypeText(card->Edit("eMaterial_Name"), "板蓝根糖浆");
        QTest::keyClick(card, Qt::Key_F5);
        card->close();
    });
    form->btnAdd->click();
    EXPECT_EQ(title, "药品字典 － 新建") << Messages().join("|").toStdString();
    // The largest code of class 03/01 is 03010001, so the next counter is 0002. Had the class come
    // from the tree, the code would begin with 0102.
    EXPECT_EQ(proposed, "03010002");
    EXPECT_EQ(QStringList({big, tiny, unit, low, pattern}), QStringList({"03", "01", "1", "3", "10g"}));
    EXPECT_EQ(value("select Material_Name from aMaterial where Material_ID='03010002'"), "板蓝根糖浆");
    // The grid is read again and stands on the new goods.
    EXPECT_EQ(form->RowValue("Material_ID"), "03010002");
}

TEST_F(GoodsDictionary, NewGoodsAreRefusedOnAServiceRowAndWithoutClasses) {
    open();
    // A price list can bring a service item under the cursor.
    form->dxDBGrid1->Open("select * from V_aMaterial where Material_ID='FW000000'");
    // The new goods follow the row under the cursor, so the service item must be made current for
    // the refusal to apply.
    form->dxDBGrid1->setCurrentIndex(form->dxDBGrid1->Model()->index(0, 0));
    form->btnAdd->click();
    EXPECT_EQ(Messages(), QStringList{"不能在服务大类中新建药品，请选择其它大类！"});

    // Goods go first, then small classes, then big ones, so no remaining row refers to a class
    // already deleted. The service class FW stays, and it does not count as a class for new goods.
    ExecBound("delete from aMaterial where Material_BigType<>'FW'");
    ExecBound("delete from cMaterialTinyType where MaterialBigType_ID<>'FW'");
    ExecBound("delete from cMaterialBigType where MaterialBigType_ID<>'FW'");
    t.dialogs.shown.clear();
    // A new window is opened so that it reads the classes as they are now.
    open();
    form->btnAdd->click();
    EXPECT_EQ(Messages(), QStringList{"请先新建大类！"});
}

TEST_F(GoodsDictionary, DeleteKeepsGoodsInUseAndRightsGuardModifyAndDelete) {
    // This stock-in row is what makes 01020001 a goods in use. No answer is queued for the first
    // deletion, since the refusal comes without a question.
    ExecBound("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,Material_ID,StorePos_ID,In_Num,Out_Num,"
                     "Audit_State,In_Date) values('1',1,'I1',1,'01020001',1,5,0,'V','2024-01-01')");
    open();
    selectRow("01020001");
    form->btnDel->click();
    EXPECT_EQ(Messages(), QStringList{"此代码已被入库表使用，不能删除！"});
    EXPECT_EQ(value("select count(*) from aMaterial where Material_ID='01020001'"), "1");

    // Unused goods go after the question, and the grid moves to the next row.
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    selectRow("01020002");
    form->btnDel->click();
    EXPECT_EQ(Messages(), QStringList{"确实要删除这条记录吗？"});
    EXPECT_EQ(value("select count(*) from aMaterial where Material_ID='01020002'"), "0");
    EXPECT_EQ(form->RowValue("Material_ID"), "01020003");

    // The window stays open across both logins, so the right has to be checked at the click. XX is
    // tried on the modify button, XY on the delete button.
    for (const char* restriction : {"XX", "XY"}) {
        LogInAs("CLERK", "G1", {"A4", QLatin1String(restriction)});
        t.dialogs.shown.clear();
        selectRow("01020003");
        (restriction == QByteArray("XX") ? form->btnModify : form->btnDel)->click();
        EXPECT_EQ(Messages(), QStringList{"权限不够，请与超级管理员联系！"}) << restriction;
        EXPECT_EQ(value("select count(*) from aMaterial where Material_ID='01020003'"), "1");
    }
}

TEST_F(GoodsDictionary, ServiceKindListsAndAddsServiceItems) {
    open('F');
    const QStringList codes = shownCodes();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(codes.isEmpty());
    for (const QString& c : codes) EXPECT_TRUE(c.startsWith("FW")) << c.toStdString();
    EXPECT_FALSE(form->btnAddBig->isVisible());
    OnModal([](QWidget* w) {
        auto* card = qobject_cast<TWareHouseIn_F*>(w);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->windowTitle(), "药品字典 － 新建服务");
        EXPECT_TRUE(card->Text("eMaterial_ID").startsWith("FW"));
        TypeText(card->Edit("eMaterial_Name"), "上门服务");
        QTest::keyClick(card, Qt::Key_F5);
        card->close();
    });
    form->btnAdd->click();
    // Looked up by name, because the test does not fix the code the card proposes. The class must
    // be FW although nothing was typed for it.
    EXPECT_EQ(value("select Material_BigType from aMaterial where Material_Name='上门服务'"), "FW");
    Shot(form.get(), "goods_dictionary_service");
}

// A class longer than the rows read at once counts all its goods in the footer, and a quick
// search shows its list from the top, wherever the list before was scrolled to.
TEST_F(GoodsDictionary, TheFooterCountsTheWholeClassAndASearchStartsAtTheTop) {
    {
        // The inserts share one transaction, committed and closed before the window opens, so that
        // its queries find the rows.
        SqlTransaction tx(MainDatabase());
        // The counters run from 0100 to 1299 and so stay clear of the fixture's 0001 to 0003. With
        // those three the class holds 1203 goods.
        for (int i = 0; i < 1200; ++i)
            tx.Exec(QStringLiteral("insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,"
                                   "Material_TinyType,Material_Unit,Use_Flag) values(?,?,?,'01','-','02','1','Y')"),
                    {QStringLiteral("0102%1").arg(i + 100, 4, 10, QLatin1Char('0')), QStringLiteral("维生素%1").arg(i),
                     QStringLiteral("WSS%1").arg(i)});
        tx.Commit();
    }
    open();
    TResultGrid* grid = form->dxDBGrid1;
    // The column's position, not a number of goods: the footer below Material_ID shows the record
    // count.
    const int count = grid->Model()->FieldIndex("Material_ID");
    // The totals arrive after the first rows, so events are processed until they do. The limit of
    // 30 seconds turns a total that never arrives into a failed check instead of a hang.
    QElapsedTimer waited;
    waited.start();
    while (grid->TotalsPending() && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Fewer rows read than the class holds means that the footer's 1203 cannot be a count of the
    // rows in the model.
    EXPECT_LT(grid->Model()->rowCount(), 1203) << "the class is read in parts";
    EXPECT_EQ(grid->FooterText(count), "记录数：1203");

    grid->scrollToBottom();
    // If the list had not scrolled, finding it at the top after the search would prove nothing.
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    search("WSS11");
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    waited.restart();
    // After a search the remaining rows may still be loading as well as the totals, so both must
    // finish.
    while ((grid->TotalsPending() || form->SearchLoading()) && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One goods for 11, ten for 110 to 119 and a hundred for 1100 to 1199 make 111.
    EXPECT_EQ(grid->FooterText(count), "记录数：111") << "WSS11 and WSS110 to WSS1199";
}
