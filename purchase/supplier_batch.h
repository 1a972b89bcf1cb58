#pragma once
#include "goods/goods_sheet.h"

class QProgressBar;

// Many suppliers at once: typed into the grid, one supplier a row, or imported from a workbook
// made from the grid's template.  Types and provinces are given by their names; a name their
// table lacks is added to it.  All rows are saved in one transaction, numbered by the unit's
// counters.
class TSupplierBat_F : public TGoodsSheet {
    Q_OBJECT
public:
    explicit TSupplierBat_F(QWidget* parent = nullptr);

    enum Col {
        cID = 1, cName, cTypeID, cType, cProvinceID, cProvince, cSelfID, cPayDays, cRegAmt = 21, cStartDate = 24,
        cRemark = 33, kColCount
    };
    static constexpr int kImportRows = 10000;

    QPushButton *btnXLSIn, *btnXLSOut, *btnInsert, *btnDelete;
    QProgressBar* SMProgressBar1;
    QLabel* lPercent;

    bool Validate();   // true stops the save
    void btnOKClick() override;
    void btnXLSOutClick();
    void btnXLSInClick();
    // Fills the grid from the cells of a sheet (row 0 the titles), texts as typed; the rows taken.
    int ImportSheetRows(const QList<QStringList>& sheet);
    // Asked for the workbook to import (tests answer it); empty: cancelled.
    static QString (*AskImportFile)(QWidget* parent);

protected:
    QList<NumberCheck> NumberChecks() const override;
    bool CalcTotals() override { return true; }   // a supplier has no derived cells
    void gridEnter() override;
    void PickCodeCell() override;
    void GotoNextRow() override;
    bool gridShortcut(QKeyEvent* e) override;
    void gridEntered() override;

private:
    bool checkRow(int row);
    void pickDateCell(int col, int row);
    bool saving_ = false;
};
