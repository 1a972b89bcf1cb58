/*
 * Builds the state a sales-out test starts from and drives the window through key presses and
 * mouse clicks. SetUp writes the unit, a warehouse and two goods, and sets the login and the
 * shared settings; open() then creates the window, and type(), go() and scan() act on its grid
 * while at() reads the cells back. Settings live in the globals SysPara, MVars and DBVarObj, so a
 * test changes them before open() if the new window is to start with them.
 */
#pragma once
// The sales-out window over a small drugstore on a fresh embedded database: two goods with
// barcodes, one warehouse, the unit's number format and the administrator logged in.
#include "common/button_edit.h"
#include "common/category_picker.h"
#include "common/code_picker.h"
#include "common/message_dialogs.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "core/app_setup.h"
#include "core/company_infor.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "platform/ini_file.h"
#include "purchase/split_num_dialog.h"
#include "sales/out_memo_window.h"
#include "sales/out_memo_roles.h"
#include "tests/common/grid_cells.h"
#include "tests/common/modal_driver.h"
#include "tests/shell/shell_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QKeyEvent>
#include <QTest>
#include <memory>

inline const QString kUnit = QStringLiteral("01");

// A failed statement is a fatal failure, but ASSERT_TRUE returns only from this helper: the
// calling test goes on. The macro also needs the void return type.
inline void exec(const QString& sql, const QVariantList& values = {}) { ASSERT_TRUE(ExecBound(sql, values)) << sql.toStdString(); }
inline QString value(const QString& sql, const QVariantList& values = {}) { return SqlValue(sql, values); }

// Goods share one big and one tiny type and the abbreviation 'X', so a test that searches by
// abbreviation sets its own first.
inline void addGoods(const char* id, const char* name, const char* pattern, double retail, double job, const char* bar = "",
              double lowest = 0) {
    exec("insert into aMaterial(Material_ID,Material_Name,Material_Pattern,Use_Flag,Material_BigType,Material_TinyType,MidType_ID,"
         "Retail_Price,Job_Price,Lowest_Amt,Bar_No,M_Abbr) values(?,?,?,'Y','01','01','-',?,?,?,?,'X')",
         {id, QString::fromUtf8(name), QString::fromUtf8(pattern), retail, job, lowest, bar});
}

// Chooses the picker's row whose field holds the value, and takes it with Enter.
inline void choose(TPopCode_F* f, const char* field, const char* v) {
    TResultModel* m = f->DBGrid_Code->Model();
    // The loop doesn't stop at a match, so the last matching row wins. With no match the current
    // row stays, and Enter is still sent to it.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->RawText(r, m->FieldIndex(QLatin1String(field))).trimmed() == QString::fromUtf8(v))
            f->DBGrid_Code->setCurrentIndex(m->index(r, f->DBGrid_Code->VisibleColumnsInOrder().value(0)));
    QTest::keyClick(f->DBGrid_Code, Qt::Key_Return);
}

// The administrator logged in to unit kUnit on 2024-05-20, with the sales windows' settings.
inline void LogInToSell() {
    // The unit is set first because LoadNumberFormats takes no argument to name it.
    DBVarObj->CurComUnitID = kUnit;
    DBVarObj->LoadNumberFormats();
    // The date and its text must agree. Document numbers take their month from here: XS;YYMM-00001
    // gives XS2405-00001.
    MVars->LogDate = QDate(2024, 5, 20);
    MVars->LogDateText = QStringLiteral("2024-05-20");
    DBVarObj->LoadOperator("ADMIN");
    CurOperator.OperatorName = QStringLiteral("张三");
    // Pointers make the loop set the operator's own flags; iterating over plain values would
    // change copies.
    for (bool* p : {&CurOperator.P1, &CurOperator.P2, &CurOperator.P3, &CurOperator.P4, &CurOperator.P5, &CurOperator.P6}) *p = true;
    SysPara.GoodsTitle = QStringLiteral("药品");
    SysPara.ScanBar = QStringLiteral("Y");
    SysPara.DigitNumOfNum = QStringLiteral("0");
}

class OutMemoWindowTest : public ShellTest {
protected:
    void SetUp() override {
        exec("delete from cComUnit");
        exec("insert into cComUnit(ComUnit_ID,ComUnit_Name,OutBase_Fmt) values(?,'总店','XS;YYMM-00001')", {kUnit});
        LogInToSell();
        // No stock is written here, so sales must be allowed without it; tests of stock limits set
        // "N" and add aAuditor rows.
        SysPara.PermitOut = QStringLiteral("Y");
        SysPara.ViewBizType = QStringLiteral("Y");
        exec("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values(?,1,'主仓库')", {kUnit});
        addGoods("01020007", "板蓝根颗粒", "10g*20袋", 15.80, 12.50, "6923456789012");
        addGoods("01020008", "感冒灵颗粒", "10g*9袋", 8.35, 6.00, "6923456789029");
    }
    TOutMemo_F* open(char kind) {
        // The new window is created before reset() destroys the previous one, so both exist
        // briefly. Pointers from an earlier open() are invalid afterwards.
        w_.reset(OpenOutMemo(kind));
        w_->resize(1280, 720);
        w_->show();
        return w_.get();
    }
    // Types into the current cell and presses Enter, as an operator does.
    void type(const QString& text, bool enter = true) {
        for (QChar c : text) {
            // Chinese characters come from the input method: a key event with text only.
            if (c.unicode() < 128) {
                QTest::keyClick(w_->StringGrid1, char(c.unicode()));
                continue;
            }
            // Key code 0 leaves the text as the only content. sendEvent delivers before returning,
            // so events on the stack are enough.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)), release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w_->StringGrid1, &press);
            QApplication::sendEvent(w_->StringGrid1, &release);
        }
        // Without Enter the cursor stays in the cell, letting a test check the totals as they
        // stand during typing.
        if (enter) QTest::keyClick(w_->StringGrid1, Qt::Key_Return);
    }
    // Puts the cursor on a cell with a mouse click.
    void go(GridRole role, int row) { ClickCell(w_.get(), role, row); }
    void clearCell() { ClearCurrentCell(w_->StringGrid1); }
    // Row 0 is the title, so goods start at row 1. The role is looked up on each call instead of
    // fixing a column number.
    QString at(GridRole role, int row) const { return w_->StringGrid1->Cells(w_->col(role), row); }
    void scan(const char* code) { type(QString::fromLatin1(code)); }
    // 板蓝根颗粒: 6 in 主仓库 and 7 in 门市仓库.
    void stockInTwoWarehouses() {
        exec("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values(?,2,'门市仓库')", {kUnit});
        // Together they hold 13, so a row of 10 can't fit in one warehouse and splits into 6 and
        // 4.
        for (auto [list, store, qty] : {std::tuple{1, "1", 6}, {2, "2", 7}})
            exec("insert into aAuditor(ComUnit_ID,List_No,Material_ID,StorePos_ID,In_Num,Out_Num,InWare_No,aOrder_ID,iBillType_ID) "
                 "values(?,?,'01020007',?,?,0,'RK1',?,1)",
                 {kUnit, list, store, qty, list});
    }

    // Owns the window open() returns; as a derived-class member it is destroyed before the
    // ShellTest base.
    std::unique_ptr<TOutMemo_F> w_;
};

