#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TComboSMEdit;
class TStringGrid;

// One warehouse column of the cross table.
struct TStoreColumn {
    QString id;
    QString name;
};

// Goods by warehouse: one row per goods, one column per warehouse of the current unit, for
// one of six quantities (A ordered, B supplier receipt, C stocked in, D on hand, E out,
// F reserved).  Read only; computed when the operator clicks 统计.
class TStoreNum_F : public QDialog {
    Q_OBJECT
public:
    explicit TStoreNum_F(QWidget* parent = nullptr);

    QChar StatKind = 'D';
    QString StatCondition;   // begins " and "; alias a the quantity table, b aMaterial
    bool SkipZeroRows = false;
    QList<TStoreColumn> Stores;
    static constexpr int CodeCol = 1, NameCol = 2, PatternCol = 3, UnitCol = 4, AddrCol = 5, TotalCol = 6,
                         CostCol = 7, BatchCol = 8, FirstStoreCol = 9;

    QLabel* pCaption;
    QLabel* pTitle;
    QLabel* pSubTitle;
    QLabel* pFooter;
    QCheckBox* cbOutNumCreateAddr;
    QCheckBox* cbOutNumCostPrice;
    QCheckBox* cbOutNumBatNo;
    TStringGrid* StringGrid1;
    QLabel* lMaterial_ID;
    TComboSMEdit* eMaterial_ID;
    QLineEdit* eMaterial_Name;
    QPushButton* btnOK;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void SetOptionalColumns();
    void SaveOptions();
    void btnOKClick();
    void btnSaveClick();
    void cbOutNumBatNoClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void run();
    bool closed_ = false;
};

// Opens the cross table of one kind modally (needs right D3): the warehouses of the current
// unit are its columns; the condition begins " and ".
void OpenStoreNum(QChar kind, const QString& maker, const QString& date, const QString& condition,
                  const QString& title, bool skipZeroRows);
