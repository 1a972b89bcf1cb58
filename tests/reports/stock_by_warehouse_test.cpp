/*
 * Checks the cross table of goods against warehouses that OpenStoreNum shows for a one-letter
 * kind. Tests seed batches or holds and pass their checks to the fixture's open(), which runs them
 * inside the modal window and then closes it. Grid rows are flattened into strings so that one
 * comparison covers the row total, the warehouse cells and the closing total row. Beyond the
 * figures, the tests cover the saved workbook, the optional columns, closing during a run and the
 * extra SQL condition.
 */
#include "reports/stock_by_warehouse.h"

#include "common/button_edit.h"
#include "common/string_grid.h"
#include "core/app_setup.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"
#include "tests/common/sheet_cells.h"
#include "config/config_services.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {
// Warehouses 1 主仓库, 2 and 3 both 门店, 4 without a name; goods word 药品, business date 2024-05-20.
class StockByWarehouse : public RecordWindowTest {
protected:
    // Quantities are set to no decimals so that the expected strings can hold plain figures such
    // as "12". SetNumberFormats follows each change of SysPara, here and in the destructor, to
    // bring the formats in line with it.
    StockByWarehouse() {
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.DigitNumOfNum = QStringLiteral("0");
        SetNumberFormats();
        MVars->LogDate = QDate(2024, 5, 20);
        MVars->LogDateText = QStringLiteral("2024-05-20");
        DBVarObj->CurComUnitName = QStringLiteral("本店");
        // Existing warehouses are removed so that the columns come from the four below alone.
        SqlExec(MainDatabase(), QStringLiteral("delete from aStorePos"));
        // Two warehouses share a name on purpose: grouping by name would merge their columns,
        // grouping by id keeps them apart.
        const struct { int id; const char* name; } stores[] = {{1, "主仓库"}, {2, "门店"}, {3, "门店"}, {4, ""}};
        for (const auto& s : stores)
            InsertRow(MainDatabase(), "aStorePos", {{"ComUnit_ID", "1"}, {"StorePos_ID", s.id}, {"StorePos_Name", s.name}});
        for (const char* id : {"G1", "G2", "G3", "FW01"})
            InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", id}, {"Material_Name", QStringLiteral("品") + id},
                                                    {"Use_Flag", "Y"}, {"Material_BigType", "01"}, {"MidType_ID", "-"},
                                                    {"Material_TinyType", "01"}});
    }
    ~StockByWarehouse() override {
        SysPara = TSysPara();
        SetNumberFormats();
        MVars->LogDate = QDate();
        MVars->LogDateText.clear();
    }
    // The stock of a batch is `in` less `out`. The counter `list`, shared with hold(), gives every
    // row its own list number.
    void batch(const char* unit, const char* goods, int store, double in, double out) {
        ++list;
        InsertRow(MainDatabase(), "aAuditor", {{"ComUnit_ID", unit}, {"List_No", list}, {"aOrder_ID", 1},
                                               {"InWare_No", QStringLiteral("I%1").arg(list)}, {"Material_ID", goods},
                                               {"StorePos_ID", store}, {"In_Num", in}, {"Out_Num", out},
                                               {"Audit_State", "V"}, {"In_Date", "2024-01-05 09:00:00"}});
    }
    // What counts as held is `num` less `taken`, so 10 with 4 taken leaves 6.
    void hold(const char* goods, int store, double num, double taken) {
        ++list;
        InsertRow(MainDatabase(), "aHold", {{"ComUnit_ID", "1"}, {"List_No", list}, {"Material_ID", goods},
                                            {"StorePos_ID", store}, {"Hold_Num", num}, {"OutH_Num", taken}});
    }
    // Opens the window of a kind, runs `act` on it and closes it.
    void open(QChar kind, std::function<void(TStoreNum_F*)> act, bool skipZero = false,
              const QString& condition = QStringLiteral(" and a.ComUnit_ID='1' ")) {
        bool seen = false;
        // The handler is installed before OpenStoreNum because the window is modal: `act` runs
        // while that call is still in progress. Closing the window afterwards lets the call
        // return, and `seen` shows that the expected window really came up.
        OnModal([&](QWidget* w) {
            auto* f = qobject_cast<TStoreNum_F*>(w);
            seen = f != nullptr;
            if (f) act(f);
            if (w) w->close();
        });
        OpenStoreNum(kind, QStringLiteral("管理员"), QStringLiteral("2024-05-20"), condition, QString(), skipZero);
        EXPECT_TRUE(seen) << "no cross table for kind " << kind.toLatin1();
    }
    // Each row as "code|total|cell|cell|..." over the warehouse columns; the last row is the total.
    static QStringList rows(TStoreNum_F* f) {
        QStringList out;
        TStringGrid* g = f->StringGrid1;
        for (int r = 1; r < g->RowCount(); ++r) {
            // left(0) always gives an empty text, so the name adds nothing to the line. The total
            // row has no code and therefore starts with "|".
            QString line = g->Cells(TStoreNum_F::CodeCol, r) + g->Cells(TStoreNum_F::NameCol, r).left(0) + '|' +
                           g->Cells(TStoreNum_F::TotalCol, r);
            // The last column is the remark, not a warehouse, so the loop stops before it.
            for (int c = TStoreNum_F::FirstStoreCol; c < g->ColCount() - 1; ++c) line += '|' + g->Cells(c, r);
            out << line;
        }
        return out;
    }
    static void run(TStoreNum_F* f) { QTest::mouseClick(f->btnOK, Qt::LeftButton); }
    int list = 0;
};
}  // namespace

TEST_F(StockByWarehouse, StockSumsPerWarehouseOfItsOwnIdWithTotalsAndAnExcelCopy) {
    // G1 has 6 - 1 = 5 in warehouse 2 and 7 in warehouse 3, together 12. G2 has 3 + 0 in warehouse
    // 1, which brings the grand total to 15.
    batch("1", "G1", 2, 6, 1);
    batch("1", "G1", 3, 7, 0);
    batch("1", "G2", 1, 4, 1);
    batch("1", "G2", 1, 2, 2);
    batch("1", "G3", 4, 2, 0);     // only in the unnamed warehouse
    batch("1", "FW01", 1, 9, 0);   // a service never shows
    batch("2", "G1", 2, 50, 0);    // another unit
    QString written;
    open('D', [&](TStoreNum_F* f) {
        EXPECT_EQ(f->pCaption->text(), QStringLiteral("仓库库存数量表"));
        TStringGrid* g = f->StringGrid1;
        QStringList titles;
        for (int c = TStoreNum_F::FirstStoreCol; c < g->ColCount(); ++c) titles << g->Cells(c, 0);
        // Warehouse 4 has no name and gets no column.
        EXPECT_EQ(titles, QStringList({"主仓库", "门店", "门店", "备 注"}));
        EXPECT_EQ(g->Cells(TStoreNum_F::CodeCol, 0), QStringLiteral("药品编号"));
        for (QCheckBox* box : {f->cbOutNumCreateAddr, f->cbOutNumCostPrice, f->cbOutNumBatNo}) EXPECT_TRUE(box->isHidden());
        // A width of -1 marks a hidden column.
        for (int c : {TStoreNum_F::AddrCol, TStoreNum_F::CostCol, TStoreNum_F::BatchCol}) EXPECT_EQ(g->ColWidths(c), -1);
        EXPECT_FALSE(f->btnSave->isEnabled());
        run(f);
        // G3 lies only in the unnamed warehouse, so it keeps a row with total 0 and empty cells,
        // and its 2 pieces don't enter the total.
        EXPECT_EQ(rows(f).join(' '), "G1|12||5|7 G2|3|3|| G3|0||| |15|3|5|7");
        EXPECT_EQ(g->Cells(TStoreNum_F::NameCol, 4), QStringLiteral("    合 计"));
        EXPECT_EQ(g->Cells(0, 3), QStringLiteral("3"));
        EXPECT_EQ(g->Cells(0, 4), QString());
        Shot(f, QStringLiteral("stock_by_warehouse"));

        ASSERT_TRUE(f->btnSave->isEnabled());
        OnModal([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            // The suggested file name is kept and only the folder is changed to the test's own
            // home, so the name can be checked below.
            written = QDir(t.home()).filePath(QFileInfo(d->selectedFiles().value(0)).fileName());
            EXPECT_FALSE(QFile::exists(written)) << "before";
            d->selectFile(written);
            // QFileDialog declares accept() as protected, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
        });
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
    });
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("仓库库存数量表(2024-05-20).xlsx"));
    const QStringList texts = sheetCells(written).values();
    EXPECT_EQ(Messages(), QStringList{written + QStringLiteral("保存成功！")});
    for (const char* text : {"仓库库存数量表", "    合 计", "门店", "主仓库", "单位名称：本店  日期：2024-05-20   所有仓库",
                             "  制表人：管理员   制表日期：2024-05-20", "G1"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
}

TEST_F(StockByWarehouse, KindsSkipZeroRowsGoodsFieldAndNothingFound) {
    hold("G1", 2, 10, 4);
    hold("G2", 1, 3, 3);   // taken out in full
    batch("1", "G1", 1, 5, 5);
    batch("1", "G2", 3, 4, 0);
    open('F', [&](TStoreNum_F* f) {
        run(f);
        // G2 was taken out in full and gets no row here, although zero rows are not being skipped.
        EXPECT_EQ(rows(f).join(' '), "G1|6||6| |6|0|6|0");
    });
    open('D', [&](TStoreNum_F* f) {
        run(f);
        EXPECT_EQ(rows(f).join(' '), "G2|4|||4 |4|0|0|4");   // G1 sums to zero
        // Choosing one goods runs at once for it alone.
        ASSERT_TRUE(f->eMaterial_ID->isEnabled());
        // G1 alone sums to 5 - 5 = 0 and zero rows are skipped in this window, so the immediate
        // run finds nothing and says so.
        type(f->eMaterial_ID, QStringLiteral("G1"));
        EXPECT_EQ(f->eMaterial_Name->text(), QStringLiteral("品G1"));
        EXPECT_EQ(Messages(), QStringList{QStringLiteral("没有满足条件的记录！")});
    }, true);
    // The earlier message is cleared so that the next comparison sees only what kind A reports.
    t.dialogs.shown.clear();
    open('A', [&](TStoreNum_F* f) {
        run(f);
        EXPECT_EQ(Messages(), QStringList{QStringLiteral("没有满足条件的记录！")});
        EXPECT_TRUE(f->btnOK->isEnabled());
    });
}

TEST_F(StockByWarehouse, OnlyTheOutKindOffersTheOptionalColumns) {
    // The batch parameter, the price right and the stored tick are all switched on, so for the
    // other kinds only the kind itself can be what hides the options.
    SysPara.ViewBatch_No = QStringLiteral("Y");
    CurOperator.P1 = true;
    DBVarObj->WriteAPara(QStringLiteral("Prn"), QStringLiteral("OutNumBatNo"), QStringLiteral("Y"));
    batch("1", "G1", 1, 5, 0);
    for (char kind : {'A', 'B', 'C', 'D', 'F'})
        open(QLatin1Char(kind), [&](TStoreNum_F* f) {
            for (QCheckBox* box : {f->cbOutNumCreateAddr, f->cbOutNumCostPrice, f->cbOutNumBatNo}) EXPECT_TRUE(box->isHidden());
            EXPECT_EQ(f->StringGrid1->ColWidths(TStoreNum_F::BatchCol), -1) << kind;
        });
    open('E', [&](TStoreNum_F* f) {
        EXPECT_FALSE(f->cbOutNumCreateAddr->isHidden());
        EXPECT_FALSE(f->cbOutNumCostPrice->isHidden());
        EXPECT_TRUE(f->cbOutNumBatNo->isChecked());
        EXPECT_NE(f->StringGrid1->ColWidths(TStoreNum_F::BatchCol), -1);
        // Ticking the box must show its column at once, without a new run.
        QTest::mouseClick(f->cbOutNumCreateAddr, Qt::LeftButton);
        EXPECT_NE(f->StringGrid1->ColWidths(TStoreNum_F::AddrCol), -1);
    });
    // The states of the boxes are kept for the next time.
    EXPECT_EQ(DBVarObj->ReadAPara(QStringLiteral("Prn"), QStringLiteral("OutNumCreateAddr"), QStringLiteral("N")), "Y");
}

TEST_F(StockByWarehouse, ClosedMidRunTheRunStopsWithoutAnError) {
    batch("1", "G1", 2, 6, 1);
    batch("1", "G2", 1, 4, 0);
    open('D', [&](TStoreNum_F* f) {
        // The operator closes the window while the run waits for its rows.
        QTimer::singleShot(0, f, [f] { f->close(); });
        // The timer of 0 fires only once events are processed, so the close lands inside the run,
        // not before it. The window object still exists afterwards, which lets the checks read its
        // empty grid.
        run(f);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->StringGrid1->Cells(TStoreNum_F::CodeCol, 1), QString());
        EXPECT_FALSE(f->btnSave->isEnabled());
        EXPECT_TRUE(Messages().isEmpty());
    });
}

TEST_F(StockByWarehouse, TheLaunchersConditionOnTheGoodsNarrowsTheRows) {
    batch("1", "G1", 2, 6, 1);
    batch("1", "G2", 1, 4, 0);
    // The condition is a piece of SQL that starts with "and" and uses the query's own aliases, `a`
    // for the unit and `b` for the goods name. G1 must vanish from the rows and from the total
    // alike, leaving 4.
    open('D', [&](TStoreNum_F* f) {
        run(f);
        EXPECT_EQ(rows(f).join(' '), "G2|4|4|| |4|4|0|0");
    }, false, QStringLiteral(" and a.ComUnit_ID='1' and b.Material_Name='品G2' "));
}
