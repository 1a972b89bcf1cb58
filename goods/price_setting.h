#pragma once
#include "goods/goods_sheet.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

class QAction;
class QComboBox;
class QMenu;

// Bulk price setting: the goods of all classes or of one class in an editable grid, changed
// cell by cell, by the bulk buttons or by a price formula, and written back in one
// transaction.  Only the cells changed since loading are written, so another station's change
// to other columns of the same goods survives.  Kind 'M' goods, 'F' service items.
class TPriceSet_F : public TGoodsSheet {
    Q_OBJECT
public:
    explicit TPriceSet_F(char itemKind, QWidget* parent = nullptr);

    enum Col {
        cID = 1, cName, cPattern, cUnit, cCreate_Addr, cColor, cBar_No, cFirst_Price, cCost_Price, cRetail_Price,
        cJob_Price, cLowest_Amt, cLowest_Num, cTop_Num, cM_Weight, cPack_Num, cMidPack_Num, cValid_Year, cDef_Num,
        cIn_Agio, cWork_Price, cRetailPrice_Per, cSelfDef_No, cmFix_Per, cMate_PrizeFix, cMate_ScoreRate,
        cMate_ScoreFix, cSellerLow_Price, cCertValidDate, kColCount
    };

    QPushButton *btnAddBat, *btnAddBig, *btnMid, *btnTiny, *btnCancel, *btnLoc;
    QLabel *lSelID, *pOprHint;
    QComboBox* eAutoCacuPrice;
    QWidget* pSum;
    QMenu* pmGrid;   // the grid menu: 锁定名称, 取消名称锁定
    QAction *NFixName, *N1;
    char ActionCode = '0';

    void ApplyServiceLayout();
    // The four ways of choosing the goods; a cancelled picker changes nothing.
    void btnAddBatClick();
    void btnAddBigClick();
    void btnMidClick();
    void btnTinyClick();
    void LoadGoods(const QString& classFilter, const QVariantList& values);
    // The formula of the list's item; the coefficient comes from the input box.
    void eAutoCacuPriceClick(int index);
    void btnLocClick();
    void btnCancelClick();
    bool Validate();   // true stops the save
    void btnOKClick() override;
    bool CalcTotals() override;
    bool CanSelectCell(int col, int row) const override;
    void SetEditState(bool idle);

    // Asked for the coefficient of a formula (tests answer it); empty: cancelled.
    static QString (*AskCoefficient)(const QString& caption);

protected:
    QList<NumberCheck> NumberChecks() const override;
    void gridEnter() override;
    void PickCodeCell() override;
    void gridEntered() override;
    void GotoNextRow() override;
    // Esc is 取消 while a list is loaded; without one it leaves the window.
    void reject() override;

private:
    bool hasGoods(const QString& countSql);
    void chosen(const QString& word, const QString& path, const QString& filter, const QVariantList& values);
    void fillDefaultPrices(int row);
    void backToIdle();
    bool save();

    QLineEdit* sums_[10];
    // The cells of every goods row as loaded, by code.
    QHash<QString, QStringList> loaded_;
};

void RegisterPriceSet();
