#pragma once
#include <QDate>
#include <QDialog>

class QLabel;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TComboSMEdit;
class TEntryGrid;
class TStringGrid;

// The clinic's weekly appointment sheet of one doctor: seven day columns of free lines under
// the ISO week's dates, a remark, saved whole for the current unit.
class TPreBook_F : public QDialog {
    Q_OBJECT
public:
    explicit TPreBook_F(QWidget* parent = nullptr);

    QSpinBox *eYear, *eWeek;
    QDateEdit *eBegin_Date, *eEnd_Date;
    TComboSMEdit* ePre_Doctor;
    QPushButton *btnInsert, *btnDelete, *btnOK, *btnCancel, *btnExit, *btnExcel;
    TStringGrid* StringGrid1;
    QPlainTextEdit* eRemark;
    QLabel *pOprHint, *lSelID;
    char ActionCode = '0';

    // Shows the sheet of the year, week and doctor in the header; a week the year does not
    // have is refused and the shown sheet stays.  Unsaved lines are kept only after asking.
    void ShowWeek();
    // True (after saying why) stops the save.
    bool Validate();
    void btnOKClick();
    void btnCancelClick();
    void btnExcelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;   // Esc: 取消

private:
    struct Shown {
        int year = 0, week = 0;
        QString doctor;
    };
    void setDayTitles(const QDate& monday);
    void loadSheet();
    bool save();
    void setEditState(bool idle);
    void clearGrid(int rows);
    void gotoNextRow();
    void setHeader(const Shown& s);
    Shown header() const;
    TEntryGrid* entry_;
    Shown shown_;
    QDate monday_;
    bool loading_ = false;
};
