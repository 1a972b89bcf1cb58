#pragma once
#include "gsp/medicine_care_lines.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class TComboSMEdit;
class TEntryGrid;
class TStringGrid;

// The medicine care window: a care document of one store started by a fill action (single
// entry, the whole store, a big class, a category, a stock-in bill), its lines checked for
// appearance, other problems and result by the care man and the checker, and saved whole in
// one transaction under a number of the unit's counter.  A saved document reopens in it to be
// modified or browsed.
class TMediCare_F : public QDialog {
    Q_OBJECT
public:
    enum Col {
        cBar = 1, cID, cGen, cName, cPattern, cUnit, cAddr, cBatch, cValid, cStock,
        cFace, cOther, cResult, cCareMan, cCheckMan, cRemark, cListNo, kCols
    };

    explicit TMediCare_F(QWidget* parent = nullptr);
    // A saved document of the unit: 'E' to modify it, anything else to browse it.  False when
    // the unit has no such document.
    bool OpenDocument(const QString& careNo, char mode);

    char ActionCode = '0';
    char FillKind = 0;     // 'Y' lines filled in bulk, 'N' one by one
    QString SavedNo;       // the number the last new document took
    bool DataChanged = false;

    QDateEdit* eCare_Date;
    QLineEdit *eCare_No, *eStorePos_Name, *eRemark, *eSumCare_Num;
    TComboSMEdit* eStorePos_ID;
    QCheckBox* cbOprToCareMan;
    QComboBox* eSelKind;
    QLabel *lSelID, *lBigType, *pOprHint;
    QPushButton *btnAdd, *btnAddBat, *btnAddBig, *btnLoadFromIn, *btnOK, *btnCancel, *btnExit, *btnPrintChk, *btnLoc, *btnQry,
        *btnInsert, *btnDelete;
    TStringGrid* StringGrid1;
    // The grid's menu: the goods line's stock and histories, then the line commands.
    QMenu* PopupMenu1;
    QAction *NRemainNum, *NInOutHis, *NInHis, *NOutHis, *NChkHis, *NLoc, *NInsert, *NDelete;

    void btnAddClick();
    void btnAddBatClick();
    void btnAddBigClick();
    void eSelKindClick(int index);
    void btnLoadFromInClick();
    void btnOKClick();
    void btnCancelClick();
    void btnPrintChkClick();
    void btnLocClick();
    // True (after saying why) refuses the save.
    bool Validate();
    void CalcTotals();
    void ChooseMaterial(int row);
    void DeleteRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString askStore();
    bool startDocument(const QString& store, const QString& hint, char kind);
    void loadBatches(const CareBatchFilter& filter, const QString& label);
    void showLines(const QList<CareLine>& lines);
    void putLine(int row, const CareLine& line);
    CareLine lineAt(int row) const;
    bool counted(int row) const;
    void setEditState(bool idle);
    void toIdle();
    void peopleDefaults(int row);
    void gotoNextRow(int row);
    void gridEnter();
    void buildPopupMenu();
    bool browsing() const { return browse_; }
    bool save();

    TEntryGrid* entry_;
    bool browse_ = false;
};
