/*
 * Drives the price setting window through its grid, buttons and keys, and checks the result in the
 * cells, the aMaterial table and the recorded dialogs. The fixture seeds three goods and replaces
 * the coefficient prompt; its open() builds the window and loads the list, typeCell() edits and
 * save() presses F5. The tests cover loading, formulas, partial and refused saves, fixed columns,
 * ways of closing, and layout at given screen widths. ActionCode serves as the state probe: 'A'
 * while a list is being edited, '0' after a save or a cancel.
 */
#include "core/sql_exec.h"
#include "goods/price_setting.h"

#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "common/window_registry.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "tests/config/record_window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <QTableView>
#include <QLabel>
#include <QPushButton>

namespace {
// Class 05/03 with three goods at purchase price 10, and one service item.
class PriceSet : public RecordWindowTest {
protected:
    PriceSet() {
        SysPara.GoodsTitle = QStringLiteral("商品");
        CurOperator.P1 = CurOperator.P2 = CurOperator.P3 = CurOperator.P4 = true;
        for (const char* sql : {
                 "insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('05','西药')",
                 "insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) values('05','-','03','针剂')",
                 "insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values('1','支')",
             })
            ExecBound(QString::fromUtf8(sql));
        // The last digit of the code also ends the name, and grid row n holds the good whose code
        // ends in n, which the tests rely on when they pair a row with an ID.
        for (const char* id : {"05030001", "05030002", "05030003"})
            ExecBound(QStringLiteral("insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,"
                                            "Material_Unit,Cost_Price,Retail_Price,Job_Price,Use_Flag) values(?,?,'X','05','-','03','1',10,12,11,'Y')"),
                             {QLatin1String(id), QStringLiteral("针剂") + QLatin1String(id).right(1)});
        // AskCoefficient is a static function pointer shared by all windows, so the old value is
        // kept and put back in the destructor. The replacement can't capture anything, which is
        // why `coefficient` is static too.
        saved_ = TPriceSet_F::AskCoefficient;
        TPriceSet_F::AskCoefficient = [](const QString&) { return coefficient; };
    }
    ~PriceSet() override {
        TPriceSet_F::AskCoefficient = saved_;
        SysPara = TSysPara();
    }
    QString (*saved_)(const QString&) = nullptr;

    // Replaces any earlier window, so a test may call it repeatedly. The window is activated
    // before the click because later key presses depend on focus, and btnAddBat is what loads the
    // list.
    void open(char kind = 'M') {
        form = std::make_unique<TPriceSet_F>(kind);
        form->show();
        QApplication::setActiveWindow(form.get());
        QTest::mouseClick(form->btnAddBat, Qt::LeftButton);
    }
    // Reads the stored value rather than the cell, so it shows what a save really wrote.
    double price(const char* column, const char* id) const {
        return value(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from aMaterial where Material_ID=?"), {QLatin1String(id)})
            .toDouble();
    }
    // Row 0 holds the headings, so data rows count from 1.
    void typeCell(int col, int row, const QString& text) {
        form->focusCell(col, row);
        type(form->StringGrid1, text);
    }
    void save() { key(form->StringGrid1, Qt::Key_F5); }

    static inline QString coefficient;
    std::unique_ptr<TPriceSet_F> form;
};
}  // namespace

TEST_F(PriceSet, LoadsGoodsOrServicesOfItsKind) {
    open();
    EXPECT_EQ(form->LastDataRow(), 3);
    EXPECT_EQ(form->cell(TPriceSet_F::cID, 1), "05030001");
    EXPECT_EQ(form->cell(TPriceSet_F::cUnit, 1), "支");
    EXPECT_EQ(form->cell(TPriceSet_F::cCost_Price, 1), "10.00");
    EXPECT_EQ(form->pOprHint->text(), "全部");
    EXPECT_FALSE(form->btnAddBig->isEnabled());
    Shot(form.get(), "price_set");

    // The same window built with kind 'F' lists service codes instead of goods; the codes are
    // compared in order, not just counted.
    open('F');
    QStringList codes;
    for (int r = 1; r <= form->LastDataRow(); ++r) codes << form->cell(TPriceSet_F::cID, r);
    EXPECT_EQ(codes, QStringList({"FW000000", "FW000001", "FW000002"}));
    // Applying the service layout renames the retail price heading and hides the purchase price,
    // which a service doesn't use here.
    form->ApplyServiceLayout();
    EXPECT_EQ(form->cell(TPriceSet_F::cRetail_Price, 0), "服务费");
    EXPECT_FALSE(form->Shown(TPriceSet_F::cCost_Price));
}

TEST_F(PriceSet, FormulasNeedTheirRightAndWriteInTheQuantityFormat) {
    // One case goes through and two are refused, for a missing right and for text that is no
    // number. A refusal must leave the cell at its loaded "12.00" and the stored price at 12.
    const struct { bool retailRight; const char* coefficient; const char* shown; double saved; const char* message; } cases[] = {
        {true, "1.3", "13", 13, ""},
        {false, "1.3", "12.00", 12, "权限不够，请与超级管理员联系"},
        {true, "abc", "12.00", 12, "请输入有效的数字"},
    };
    for (const auto& c : cases) {
        CurOperator.P2 = c.retailRight;
        coefficient = QLatin1String(c.coefficient);
        open();
        // Clears what earlier cases recorded, so a message found below belongs to this case.
        t.dialogs.shown.clear();
        t.dialogs.answers = {IDYES};
        key(form->StringGrid1, Qt::Key_Down);   // entering the grid offers the formulas
        // Purchase price 10 times 1.3 gives 13, shown as "13" and not "13.00", the form that tells
        // a computed cell from a loaded one.
        emit form->eAutoCacuPrice->activated(3);   // 零售价=进货价*系数
        EXPECT_EQ(form->cell(TPriceSet_F::cRetail_Price, 2), c.shown) << c.coefficient;
        if (*c.message) {
            EXPECT_TRUE(Messages().contains(QString::fromUtf8(c.message))) << Messages().join('|').toStdString();
        }
        save();
        EXPECT_EQ(price("Retail_Price", "05030002"), c.saved) << c.coefficient;
        // The first case stores 13, so the price returns to 12 before the next window loads it.
        ExecBound(QStringLiteral("update aMaterial set Retail_Price=12"));
    }
}

TEST_F(PriceSet, SavesOnlyWhatChangedSoAnotherStationsPriceStays) {
    // The window now holds a retail price of 12 for the first good, which the next statement makes
    // out of date.
    open();
    // Station B reprices after this list was loaded.
    ExecBound(QStringLiteral("update aMaterial set Retail_Price=20 where Material_ID='05030001'"));
    typeCell(TPriceSet_F::cCost_Price, 1, QStringLiteral("9.5"));
    // Return finishes the edit in the cell before F5 is sent.
    key(form->StringGrid1, Qt::Key_Return);
    save();
    EXPECT_EQ(price("Cost_Price", "05030001"), 9.50);
    // Writing the whole row back would put the loaded 12 over the other station's 20; only the
    // changed purchase price may go into the update.
    EXPECT_EQ(price("Retail_Price", "05030001"), 20.00);
    EXPECT_EQ(price("Cost_Price", "05030002"), 10.00);
    EXPECT_TRUE(DBVarObj->DataChanged);
    EXPECT_EQ(form->ActionCode, '0');
}

TEST_F(PriceSet, RefusedRowsAndFailedSavesChangeNothing) {
    // Set before the window is built, so that the self-defined number column is in use when row 3
    // is typed into.
    SysPara.SelfDef = QStringLiteral("Y");
    open();
    typeCell(TPriceSet_F::cCost_Price, 1, QStringLiteral("8"));
    // Sixteen characters, one over the limit of 15. Row 1 holds a valid edit, so its unchanged
    // price shows that one bad row stops the whole save.
    typeCell(TPriceSet_F::cSelfDef_No, 3, QStringLiteral("1234567890123456"));
    save();
    EXPECT_TRUE(Messages().contains(QStringLiteral("自设编号不能超过15位"))) << Messages().join('|').toStdString();
    EXPECT_EQ(price("Cost_Price", "05030001"), 10.00);
    EXPECT_EQ(form->ActionCode, 'A');

    // A failure at the last goods leaves the first as it was too.
    ExecBound(QStringLiteral("create exception E_TEST_PRICE 'refused'"));
    // Only an update of the third good raises the exception, so the first good's update can
    // succeed before the failure and has to be rolled back.
    ExecBound(QStringLiteral("create trigger T_TEST_PRICE for aMaterial before update as begin "
                                    "if (new.Material_ID='05030003') then exception E_TEST_PRICE; end"));
    // Brings the number within the limit so the save gets past validation, and keeps row 3 changed
    // so that its update reaches the trigger.
    typeCell(TPriceSet_F::cSelfDef_No, 3, QStringLiteral("123"));
    save();
    EXPECT_EQ(price("Cost_Price", "05030001"), 10.00);
    EXPECT_EQ(form->ActionCode, 'A');
    // After a failed save the list stays in edit state and the button stays enabled, so the user
    // can correct it and try again.
    EXPECT_TRUE(form->btnOK->isEnabled());
}

TEST_F(PriceSet, ALockedNameStaysInSightAsTheGridScrollsSideways) {
    open();
    TStringGrid* grid = form->StringGrid1;
    // Columns of width 0 are hidden and stay so; widening them would show what the parameters
    // turned off.
    for (int c = 1; c < grid->ColCount(); ++c)   // wider than the window: the grid scrolls sideways
        if (grid->ColWidths(c) > 0) grid->SetColWidths(c, 150);
    QApplication::processEvents();
    // The fixed columns are drawn by a separate table view inside the grid, found by its object
    // name.
    auto* fixed = grid->findChild<QTableView*>(QStringLiteral("FixedColumns"));
    ASSERT_NE(fixed, nullptr);
    // The view's columns don't include the row number, so view column c is grid column c + 1. The
    // result is therefore comparable with the form's column constants.
    const auto fixedColumns = [&] {
        QList<int> shown;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!fixed->isColumnHidden(c)) shown << c + 1;
        return shown;
    };
    // Goes through the real popup menu: a context menu event on the viewport opens it, then a
    // click lands on the item's centre. The geometry is only usable once the menu is visible,
    // hence the assertion in between.
    const auto choose = [&](QAction* item) {
        const QPoint at(20, 20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        ASSERT_TRUE(form->pmGrid->isVisible());
        QTest::mouseClick(form->pmGrid, Qt::LeftButton, {}, form->pmGrid->actionGeometry(item).center());
    };
    EXPECT_EQ(grid->FixedCols(), 2);   // the row number and the code
    EXPECT_EQ(fixedColumns(), QList<int>{TPriceSet_F::cID});

    choose(form->NFixName);
    EXPECT_EQ(grid->FixedCols(), 3);
    EXPECT_EQ(fixedColumns(), (QList<int>{TPriceSet_F::cID, TPriceSet_F::cName}));
    // The fixed view must be exactly as wide as its columns together; wider would cover a
    // scrolling column, narrower would cut off the name.
    EXPECT_EQ(fixed->width(), grid->columnWidth(TPriceSet_F::cID - 1) + grid->columnWidth(TPriceSet_F::cName - 1));

    // Far right: the name is still there, and focusing it does not scroll back.
    QScrollBar* sideways = grid->horizontalScrollBar();
    // Puts the focus in the name column first, so that the later move to row 2 changes only the
    // row.
    form->focusCell(TPriceSet_F::cName, 1);
    sideways->setValue(sideways->maximum());
    // Without a real scroll range the comparison after the next focus change would be 0 against 0
    // and prove nothing.
    ASSERT_GT(sideways->value(), 0);
    form->focusCell(TPriceSet_F::cName, 2);
    EXPECT_EQ(sideways->value(), sideways->maximum());
    EXPECT_TRUE(fixed->isVisible());
    // The name sits directly right of the code, at the offset the code's width gives, however far
    // the grid is scrolled.
    EXPECT_EQ(fixed->visualRect(fixed->model()->index(1, TPriceSet_F::cName - 1)).left(),
              grid->columnWidth(TPriceSet_F::cID - 1));
    // A column scrolled under the fixed ones comes out beside them.
    form->focusCell(TPriceSet_F::cPattern, 2);
    // Focusing must bring the column clear of the fixed view, not merely inside the viewport,
    // where the overlay would still hide it.
    EXPECT_GE(grid->visualRect(grid->model()->index(1, TPriceSet_F::cPattern - 1)).left(), fixed->width());
    sideways->setValue(sideways->maximum());
    Shot(form.get(), "price_set_name_locked");

    choose(form->N1);
    EXPECT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(fixedColumns(), QList<int>{TPriceSet_F::cID});
}

namespace price_setting_test {
// The values are cast to int for the trace, so a failure labelled 1/2 means Loaded and Cross.
enum class Way { Return, AltX, Cross, Esc };
enum class State { Fresh, Loaded, Saved };
}  // namespace price_setting_test

// 返回, Alt+X and the title bar's × leave the window whether a list is loaded or not, asking
// first over a loaded list; Esc cancels a loaded list and keeps the window, and with nothing
// loaded leaves it too.
TEST_F(PriceSet, EveryWayOutLeavesTheWindowLoadedOrNotWhileEscCancelsAList) {
    using price_setting_test::State;
    using price_setting_test::Way;
    const QString unsaved = QStringLiteral("数据尚未保存，要保存吗？");
    const QString giveUp = QStringLiteral("确实要放弃当前录入的数据吗？");
    // An answer of 0 goes with the cases where no dialog is expected; `asked` is then empty, and
    // any message at all fails the case. Both IDNO and IDCANCEL are tried on a loaded list, since
    // only the first lets the window go.
    const struct {
        State state;
        Way way;
        int answer;
        bool closed;
        QString asked;
    } cases[] = {
        {State::Fresh, Way::Return, 0, true, {}},        {State::Fresh, Way::Cross, 0, true, {}},
        {State::Saved, Way::AltX, 0, true, {}},          {State::Saved, Way::Esc, 0, true, {}},
        {State::Loaded, Way::Return, IDNO, true, unsaved}, {State::Loaded, Way::AltX, IDNO, true, unsaved},
        {State::Loaded, Way::Cross, IDNO, true, unsaved},  {State::Loaded, Way::Cross, IDCANCEL, false, unsaved},
        {State::Loaded, Way::Esc, IDYES, false, giveUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << '/' << int(c.way));
        // Fresh skips open(), because that would load a list.
        if (c.state == State::Fresh) {
            form = std::make_unique<TPriceSet_F>('M');
            form->show();
            QApplication::setActiveWindow(form.get());
        } else {
            open();
            // The typed price gives the loaded list an unsaved change; for Saved the same edit is
            // written first, so the window should close without asking.
            typeCell(TPriceSet_F::cCost_Price, 1, QStringLiteral("9"));
            if (c.state == State::Saved) save();
        }
        // Key presses and mnemonics need an active window, so the case waits for activation before
        // sending them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        t.dialogs.shown.clear();
        t.dialogs.answers = {c.answer};
        // Keys go to the focused widget, as they would from a keyboard, and to the form itself
        // when nothing has focus.
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        switch (c.way) {
        case Way::Return: QTest::mouseClick(form->btnExit, Qt::LeftButton); break;
        case Way::AltX:
            QTest::keyClick(keys, Qt::Key_X, Qt::AltModifier);
            // The result is dropped on purpose, as visibility is checked after the switch for
            // every way out.
            std::ignore = QTest::qWaitFor([&] { return !form->isVisible(); });   // a mnemonic clicks from the event loop
            break;
        // Closes through the window handle, the route a close request from the title bar takes,
        // instead of calling the widget's own close().
        case Way::Cross: form->windowHandle()->close(); break;
        case Way::Esc: QTest::keyClick(keys, Qt::Key_Escape); break;
        }
        EXPECT_EQ(form->isVisible(), !c.closed);
        EXPECT_EQ(Messages(), c.asked.isEmpty() ? QStringList() : QStringList{c.asked});
        if (!c.closed) {
            // Esc drops the list and returns to the idle state '0', while cancelling the question
            // leaves the list in edit state 'A'.
            EXPECT_EQ(form->ActionCode, c.way == Way::Esc ? '0' : 'A');
        }
    }
}

// With thousands of goods listed the window keeps the width its opener gave it: on a screen
// 1024 pixels wide 返回 and the footer's right end stay in sight, before and after the save.
TEST_F(PriceSet, ThousandsOfGoodsKeepTheWindowWithinTheScreen) {
    // Inserted in one server-side block to avoid 3000 round trips. The padded codes have ten
    // characters, such as 0503000000, so they can't collide with the fixture's eight-character
    // ones, and the total becomes 3003.
    SqlExec(MainDatabase(), QStringLiteral(
        "execute block as declare i int = 0; begin while (i < 3000) do begin "
        "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_Pattern,Material_BigType,MidType_ID,Material_TinyType,"
        "Material_Unit,Cost_Price,Retail_Price,Job_Price,Lowest_Num,Top_Num,Use_Flag) values('0503' || lpad(:i, 6, '0'), "
        "'复方氨酚烷胺胶囊（感康）' || :i, 'X', '0.25g*12粒/盒', '05','-','03','1',1234.56,2345.67,1999.99,100,5000,'Y'); "
        "i = i + 1; end end"));
    // Gives a widget's right edge in the window's coordinates, wherever it is nested. It looks up
    // the form at each call, so it stays valid after the form is replaced.
    const auto rightEnd = [&](QWidget* w) { return w->mapTo(form.get(), QPoint(w->width(), 0)).x(); };
    for (const bool everything : {false, true}) {
        // The flags are set before the window is made, and both passes assign every one of them,
        // so nothing carries over from the pass before.
        SCOPED_TRACE(everything ? "every column, bulk settings and hint" : "the plain list");
        // The price mode with its hint and bulk setting, and every column a parameter can add.
        for (TFlagSetting* on : {&SysPara.PerRetailPrice, &SysPara.ViewFirstPrice, &SysPara.ViewLowestPrice, &SysPara.ViewPack,
                                 &SysPara.BreakToTiny, &SysPara.ViewValid_Date, &SysPara.SelfDef, &SysPara.EverySRate,
                                 &SysPara.SellerLowPrice, &SysPara.ScanBar, &SysPara.ViewCreate_Addr})
            *on = everything ? QStringLiteral("Y") : QString();
        // Built through the window registry, as an opener would do it, and owned by `form` from
        // here on.
        form.reset(static_cast<TPriceSet_F*>(MakeWindow(QStringLiteral("TPriceSet_F"), WindowRole{})));
        ASSERT_NE(form, nullptr);
        // The window first takes the screen's width less one, then the resize narrows it to 1024 -
        // 1 = 1023. From there on any growth comes from its contents.
        EXPECT_EQ(form->width(), QGuiApplication::primaryScreen()->geometry().width() - 1);
        form->resize(1023, 678);   // what the opener gives it on a 1024 × 768 screen
        form->show();
        QApplication::setActiveWindow(form.get());
        QTest::mouseClick(form->btnAddBat, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(form->LastDataRow(), 3003);
        // Loading must not widen the window: a minimum width demanded by the columns or the footer
        // would push it past 1023.
        EXPECT_EQ(form->width(), 1023);
        EXPECT_LE(rightEnd(form->btnExit), 1023);
        EXPECT_LE(rightEnd(form->pSum), 1023);
        EXPECT_EQ(form->lRowCount->width(), form->lRowCount->sizeHint().width()) << "the row count is read whole";
        Shot(form.get(), everything ? "price_set_3000_goods_every_column" : "price_set_3000_goods");
        // An edit is needed so that the save has something to write; the layout is then checked
        // again in the state after saving.
        typeCell(TPriceSet_F::cCost_Price, 1, QStringLiteral("9"));
        save();
        QApplication::processEvents();
        EXPECT_EQ(form->ActionCode, '0');
        EXPECT_EQ(form->width(), 1023);
        EXPECT_LE(rightEnd(form->btnExit), 1023);
    }
}

// Prices in the thousands and long names read whole on a screen 1024 or 1280 pixels wide.
TEST_F(PriceSet, PricesAndNamesReadWholeOnTheScreensWidth) {
    // Changes the good shown in grid row 2, giving it a long name and four-digit prices before any
    // window loads the list.
    ExecBound("update aMaterial set Material_Name='测试药品复方氨酚烷胺胶囊', Cost_Price=1234.56, Retail_Price=8888.88, "
              "Job_Price=8888.88 where Material_ID='05030002'");
    for (const int screen : {1024, 1280}) {
        SCOPED_TRACE(screen);
        // The screen area is set before the window is built, so that column widths are worked out
        // for this width.
        SetScreenArea(QRect(0, 0, screen, 768));
        form = std::make_unique<TPriceSet_F>('M');
        form->resize(screen - 1, screen == 1024 ? 678 : 538);   // what the opener gives it
        form->show();
        QApplication::setActiveWindow(form.get());
        QTest::mouseClick(form->btnAddBat, Qt::LeftButton);
        QApplication::processEvents();
        TStringGrid* g = form->StringGrid1;
        for (const int c : {int(TPriceSet_F::cName), int(TPriceSet_F::cCost_Price), int(TPriceSet_F::cRetail_Price),
                            int(TPriceSet_F::cJob_Price)}) {
            const QString text = g->Cells(c, 2);
            // Compares the column with the text's width in the grid's own font, plus 8 pixels to
            // spare for the cell's margins.
            EXPECT_GE(g->ColWidths(c), g->fontMetrics().horizontalAdvance(text) + 8) << text.toStdString();
        }
        EXPECT_EQ(g->Cells(TPriceSet_F::cRetail_Price, 2), "8888.88");
        // The wider columns must not be bought by a window wider than the screen.
        EXPECT_LE(form->width(), screen);
    }
}
