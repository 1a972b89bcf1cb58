#pragma once
#include "goods/label_list.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TComboSMEdit;
class TResultGrid;

// "选择打印价签": goods filtered by class and abbreviation above, the operator's price-label
// list below; goods go into the list one by one or all at once, and the list prints as labels.
class TPrintLblSel_F : public QDialog {
    Q_OBJECT
public:
    explicit TPrintLblSel_F(QWidget* parent = nullptr);

    TComboSMEdit *eMaterial_BigType, *eMidType_ID, *eMaterial_TinyType;
    QLabel *eMaterialBigType_Name, *eMidType_Name, *eMaterialTinyType_Name, *lMidType;
    QLineEdit* eM_Abbr;
    QPushButton *btnAddAll, *btnAdd, *btnViewRemain, *btnQry, *btnExit;
    QCheckBox *cbRemain, *cbNotInList;
    TResultGrid* dxDBGridSearch;
    QPushButton *btnClear, *btnDel, *btnFind, *btnPrice, *btnPrint;
    TResultGrid* dxDBGridList;
    QProgressBar* ProgressBar1;

    // The where clause of the goods search from the controls, values bound.
    QString BuildFilter(QVariantList& values) const;
    void RunSearch();
    void RefreshPrintList();
    void ApplyColumnOptions();

    void AddCurrent();
    void AddAll();
    void ClearList();
    void RemoveCurrent();
    void FindInList();
    void ChangePrice();
    void PrintList();
    void ShowStock();

private:
    void openSearch();
    void showStockColumn(bool shown);
    void setListButtons();
    void bigTypeChanged();
    void pickClass(int level);
    int listRowNo() const;
    void goToRowNo(int rowNo);
    QString searchGoods() const;
    TLabelList list_;
    bool stockShown_ = false;
};

// Opens the selection modally.
void ShowPrintLblSel();
