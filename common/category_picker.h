#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class TComboSMEdit;
class TResultGrid;

// Writes the stock on hand in a unit of every goods item of a listing (a select with a
// Material_ID column and its bound values) into its goods row (mRemain_Num), all in one
// transaction, run again when another station writes the same rows.  Throws SqlError.
void WriteGoodsStock(QSqlDatabase db, const QString& listing, const QVariantList& listingValues, const QString& unit,
                     bool auditedOnly, int digits);

// The class boxes of a goods search: the codes and the names shown beside them.
struct TGoodsClassBoxes {
    const QLineEdit *big, *mid, *tiny;
    const QLabel *bigName, *midName, *tinyName;
};
// The conditions of the classes whose names show (small, then middle, then big), values bound.
QString GoodsClassConditions(const TGoodsClassBoxes& boxes, QVariantList& values);

// Many goods at once for a document: by class, by goods group or by typed search texts.  The
// document reads ReturnMode() and ReturnedRecords() (in the order it inserts them).
class TSelByType_F : public QDialog {
    Q_OBJECT
public:
    explicit TSelByType_F(QWidget* parent = nullptr);

    // Set by the opener before showing (" and MaterialBigType_ID<>'FW' " leaves out service items).
    QString BigTypeFilter;
    // -1 nothing chosen, 0 every listed record, 1 the current record, 3 the ticked rows.
    int ReturnMode() const { return returnMode_; }
    QList<QVariantMap> ReturnedRecords() const;

    QTabWidget* PageControlMode;
    QWidget *tsdxGrid, *tsSelect;
    TResultGrid* dxDBGrid1;
    QTableWidget* dxTreeList1;
    QLabel* pnlTop;
    TComboSMEdit *eMaterial_BigType, *eMidType_ID, *eMaterial_TinyType, *eMateGroup_Name;
    QLabel *eMaterialBigType_Name, *eMidType_Name, *eMaterialTinyType_Name, *lMidType;
    QLineEdit *eM_Abbr, *eMaterial_Pattern, *eFactory_Code, *eSelfDef_No, *eGen_Abbr;
    QWidget* pOtherFind;
    QPushButton *btnOK, *btnSingle, *btnCancel, *btnSelAll, *btnSelNone, *btnViewRemain, *btnMaterial;
    QMenu* PopupMenu1;
    QAction *NPatternNum, *NQry, *NMaterial;

    void btnOKClick();
    void btnSingleClick();
    void btnViewRemainClick();
    void btnMaterialClick();
    void NPatternNumClick();
    void BigTypeButtonClick();
    void MidTypeButtonClick();
    void TinyTypeButtonClick();
    void MateGroupButtonClick();
    void RunClassQuery();
    // Writes the stock on hand of every listed goods item into its goods row, all in one
    // transaction; false after a reported failure.
    bool WriteListedStock();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString classFilter(QVariantList& values) const;
    QString baseSql() const;
    bool open(const QString& sql, const QVariantList& values);
    void searchChanged(QLineEdit* box, const char* column);
    void fillTickList();
    void pageChanged(int page);
    void bigTypeChanged();
    void midTypeChanged();
    void tinyTypeChanged();
    void takeCurrent();
    int currentRow() const;

    int returnMode_ = -1;
    bool filling_ = false;
};
