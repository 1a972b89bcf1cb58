#pragma once
#include "goods/goods_sheet.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>

class QProgressBar;

// The goods of one small class created at once.  Each row holds its cells by grid column of
// the batch creation window (column 1 the proposed code, 2 the name, 5 the unit's name ...).
struct GoodsBatch {
    QString big, mid, tiny;        // mid is "-" in a three-level tree
    bool fourDir = false;          // the code holds the mid class
    QList<QStringList> rows;       // named rows only, in grid order
};

// The code prefix of the class ("0503" or "050103"); codes add a four-digit counter.
QString GoodsClassPrefix(const GoodsBatch& batch);
// Saves the goods with their new units, colours and dosage forms in one transaction.  A
// proposed code another station took meanwhile becomes the next free counter of the class.
// Gives the codes in row order; throws SqlError after rolling back.
QStringList SaveGoodsBatch(QSqlDatabase db, const GoodsBatch& batch, const std::function<void(int row)>& progress = {});

// Batch creation of goods of one small class: typed into the grid or imported from a workbook
// made from the grid's template.  Kind 'F' creates service items in a reduced layout.
class TWareBat_F : public TGoodsSheet {
    Q_OBJECT
public:
    explicit TWareBat_F(QWidget* parent = nullptr);

    enum Col {
        cID = 1, cName, cPattern, cUnitID, cUnit, cCreate_Addr, cColorID, cColor, cBar_No, cGen_Name, cAuthorize_No,
        cReagentTypeID, cReagentType, cReg_Mark, cWare_No, cFirst_Price, cCost_Price, cRetail_Price, cJob_Price,
        cLowest_Amt, cLowest_Num, cTop_Num, cM_Weight, cPack_Num, cMidPack_Num, cValid_Year, cDef_Num, cIn_Agio,
        cWork_Price, cRetailPrice_Per, cSelfDef_No, cMediInsure_No, cSelfPay_Type, cSelfPay_Rate, cmFix_Per,
        cMate_PrizeFix, cMate_ScoreRate, cMate_ScoreFix, cSellerLow_Price, cCertValidDate, cRemark, kColCount
    };
    static constexpr int kImportRows = 4000;

    QLineEdit *eMaterial_BigType, *eMidType_ID, *eMaterial_TinyType;
    QLabel *eMaterialBigType_Name, *eMidType_Name, *eMaterialTinyType_Name, *lPercent;
    QPushButton *btnXLSIn, *btnXLSOut, *btnInsert, *btnDelete, *btnAutoLowestAmt;
    QProgressBar* SMProgressBar1;

    // The class of the batch; 'F' for big class "FW".
    void SetClass(const QString& big, const QString& mid, const QString& tiny);
    void ApplyServiceLayout();
    bool Validate();   // true stops the save
    void AssignCodes();
    void btnOKClick() override;
    void btnAutoLowestAmtClick();

    // The template workbook of the shown columns, and the import of one (goods_import.cpp).
    void btnXLSOutClick();
    void btnXLSInClick();
    // Fills the grid from the cells of a sheet (row 0 the titles); the number of rows taken.
    int ImportSheetRows(const QList<QStringList>& sheet);
    // Asked for the workbook to import (tests answer it); empty: cancelled.
    static QString (*AskImportFile)(QWidget* parent);

protected:
    QList<NumberCheck> NumberChecks() const override;
    void gridEnter() override;
    void PickCodeCell() override;
    void GotoNextRow() override;
    bool gridShortcut(QKeyEvent* e) override;
    void gridEntered() override;

private:
    QString className() const;
    bool saving_ = false;
};

void OpenGoodsBatchCreation(QWidget* parent, const QString& big, const QString& mid, const QString& tiny);
