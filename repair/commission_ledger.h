#pragma once
#include <QWidget>

class QDateEdit;
class QPushButton;
class TComboSMEdit;
class TStringGrid;

// 维修提成台帐: each repairman's settled amount and commission over a period, summed from the
// settlement lines that earn one, with the lines behind a row and an Excel report.
class TFixPrize_F : public QWidget {
public:
    explicit TFixPrize_F(QWidget* parent = nullptr);

    TComboSMEdit* eFix_Man;
    QDateEdit *eStartDate, *eEndDate;
    QPushButton *btnOK, *btnPrizeMemo, *btnSave, *btnExit;
    TStringGrid* StringGrid1;

    void InitGrid();
    bool CheckDates();   // true: refused
    void CalcLedger();
    void btnOKClick();
    void PrizeMemoClick();
    void SaveClick();

private:
    QString man() const;
};
