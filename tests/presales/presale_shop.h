/*
 * Seeds the database with a small shop and drives a document window's grid by keys and clicks, for
 * the tests that derive from it. SetUp writes the records and sets the global operator, date and
 * parameters; open then builds a window that w_ owns, and the cell helpers act on that one. A
 * window must therefore be in w_ before any of them is called, and putting in another destroys the
 * one before.
 */
#pragma once
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "presales/presale_document_window.h"
#include "tests/common/grid_cells.h"
#include "tests/purchase/grid_keys.h"
#include "tests/purchase/query_rows.h"
#include "tests/shell/shell_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>

// A drugstore that quotes, contracts and reserves: unit "1" with the default number formats,
// two goods with retail and wholesale prices, the warehouse 1 and the client c001 of type 01.
class PresaleShop : public ShellTest {
protected:
    static inline const QString kUnit = QStringLiteral("1");

    void SetUp() override {
        exec("delete from cComUnit");
        exec("insert into cComUnit(ComUnit_ID,ComUnit_Name) values(?,'总店')", {kUnit});
        DBVarObj->CurComUnitID = kUnit;
        DBVarObj->LoadNumberFormats();
        // The same day in three forms, to be changed together. Document numbers follow from it:
        // the first contract is 240300001, year 24, month 03 and a counter.
        MVars->LogDate = QDate(2024, 3, 5);
        MVars->LogDateText = QStringLiteral("2024-03-05");
        MVars->InputDateText = QStringLiteral("2024-03-05");
        DBVarObj->LoadOperator("ADMIN");
        // Set after LoadOperator, so that this name and these rights hold whatever it loads.
        CurOperator.OperatorName = QStringLiteral("张三");
        for (bool* p : {&CurOperator.P1, &CurOperator.P2, &CurOperator.P5}) *p = true;
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.PermitOut = QStringLiteral("Y");
        SysPara.ViewBizType = QStringLiteral("Y");
        SysPara.DigitNumOfNum = QStringLiteral("2");
        exec("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values(?,1,'主仓库')", {kUnit});
        addGoods("01020007", "板蓝根颗粒", 15.80, 12.50);
        addGoods("01020008", "感冒灵颗粒", 8.35, 6.00);
        addGoods("01020009", "维生素C片", 4.00, 3.00);
        exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID) values(?,'c001','仁和诊所','01')", {kUnit});
        exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID) values(?,'s001','下级店','02')", {kUnit});
    }

    // ASSERT_TRUE needs a function returning void, and leaves only this one: after a failed
    // statement the calling test runs on.
    static void exec(const QString& sql, const QVariantList& values = {}) {
        ASSERT_TRUE(ExecBound(sql, values)) << sql.toStdString();
    }
    static QString value(const QString& sql, const QVariantList& values = {}) { return SqlValue(sql, values); }
    static void addGoods(const char* id, const char* name, double retail, double job) {
        exec("insert into aMaterial(Material_ID,Material_Name,Material_Pattern,Use_Flag,Material_BigType,Material_TinyType,"
             "MidType_ID,Retail_Price,Job_Price,M_Abbr) values(?,?,'盒','Y','01','01','-',?,?,'X')",
             {id, QString::fromUtf8(name), retail, job});
    }

    // The window shown, on a new document as the menu opens it.
    template <class W>
    W* open() {
        // W must derive from TPresaleDocWindow. The pointer returned is borrowed and ends with w_.
        auto* w = new W;
        w_.reset(w);
        w->resize(1024, 700);
        w->show();
        w->btnAddClick();
        w->eClientType_ID->setText(QStringLiteral("01"));
        // The window may answer this: with contracts numbered by client and no prefix for c001,
        // the field is empty again on return.
        w->eClient_ID2->setText(QStringLiteral("c001"));
        return w;
    }
    // Picks the goods into the current row with F2 and types the quantity.
    void addRow(int row, const char* goods, const char* qty) {
        go(iID, row);
        PickWithKey(w_->StringGrid1, Qt::Key_F2, "Material_ID", goods);
        go(iNum, row);
        // Clears what the cell already holds, so that the typed quantity stands alone.
        clearCell();
        type(QString::fromLatin1(qty));
    }
    void type(const QString& text, bool enter = true) {
        // The cast keeps eight bits of each character, so this is for digits and plain Latin text;
        // Chinese goes in by setText.
        for (QChar c : text) QTest::keyClick(w_->StringGrid1, char(c.unicode()));
        if (enter) QTest::keyClick(w_->StringGrid1, Qt::Key_Return);
    }
    void go(GridRole role, int row) { ClickCell(w_.get(), role, row); }
    void clearCell() { ClearCurrentCell(w_->StringGrid1); }
    // Answers to the questions a save asks are queued in t.dialogs.answers beforehand, such as one
    // IDYES for each row short of stock.
    void save() { QTest::keyClick(w_->StringGrid1, Qt::Key_F5); }
    QString at(GridRole role, int row) const { return w_->StringGrid1->Cells(w_->col(role), row); }

    std::unique_ptr<TPresaleDocWindow> w_;
};
