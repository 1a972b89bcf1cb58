#pragma once
#include "gsp/goods_flow_rows.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TEntryGrid;
class TStringGrid;

// The goods flow window: a month's lines start from a goods group and take the destination,
// the days and quantities, the quantity, the person and a remark; a save replaces the unit's
// rows of that month in one transaction.  更新状态 marks the lines whose goods item and person
// have business in a later month.  A saved month reopens in it to be modified or browsed.
class TMateFlow_F : public QDialog {
    Q_OBJECT
public:
    enum Col {
        cClientID = 1, cClientName, cID, cName, cUnit, cPattern, cDest, cDays, cNum, cFee, cAmt, cDuty, cStatus, cRemark, kCols
    };

    explicit TMateFlow_F(QWidget* parent = nullptr);
    // The unit's saved month: 'E' to modify it, anything else to browse it.  False when the unit
    // has no rows in that month.
    bool OpenMonth(const QDate& month, char mode);

    char ActionCode = '0';
    bool DataChanged = false;

    QSpinBox *eYear, *eMonth;
    QLineEdit *eNumSum, *eSum_Amt;
    QLabel *lSelID, *pOprHint;
    QPushButton *btnAdd, *btnOK, *btnCancel, *btnExit, *btnQry, *btnStatus, *btnLoc, *btnHelp;
    TStringGrid* StringGrid1;

    void btnAddClick();
    void btnOKClick();
    void btnCancelClick();
    void btnStatusClick();
    void btnLocClick();
    // True (after saying why) refuses the save.
    bool Validate();
    // The totals of the lines; false when a quantity is no number (the totals stay).
    bool CalcTotals();
    // The month the header's year and month name.
    QDate Month() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setEditState(bool idle);
    void toIdle();
    // `saved` lines show their quantity and amount; a goods group's leave them empty.
    void showLines(const QList<FlowLine>& lines, bool saved);
    void loadStatuses();
    bool counted(int row) const;
    void gridEnter();
    bool browsing() const { return browse_; }

    TEntryGrid* entry_;
    bool browse_ = false;
    bool statusUpdated_ = false;
    QDate opened_;   // the month a reopened window came from
};
