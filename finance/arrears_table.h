#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class SqlTransaction;
class TComboSMEdit;
class TResultGrid;

// A period of the arrears detail, both days included.
struct ArrearsPeriod {
    QDate from, to;
};
// The periods before the cut-off day E, the one before last, the last, the current and the
// year to E: from day d1 of a month to day d2 of the next (上月, a day the month lacks is its
// last day), or whole months with the current one up to E (本月).
QList<ArrearsPeriod> ArrearsPeriods(const QDate& cutOff, bool jumpMonth, int d1, int d2);

// Refill this workstation's arrears rows of the unit (one client when given): per client of
// the sales-out documents the due amounts of each period and what the documents of each still
// owe (Amt_1 … Amt_8).
void RefillArrearsDetail(SqlTransaction& tx, const QString& unit, const QString& client, const QList<ArrearsPeriod>& periods);
// Per client the documents' due, received and owing amounts of the range (Amt_1 … Amt_3);
// with the other income every client of the unit, his receivable rows outside documents added.
void RefillArrearsSummary(SqlTransaction& tx, const QString& unit, const QString& client, const QDate& from, const QDate& to,
                          bool otherIncome);

// 客户欠款表: what the clients bought and still owe per period (明细表) or over a range (汇总表).
class TSupplyStat_F : public QWidget {
    Q_OBJECT
public:
    explicit TSupplyStat_F(QWidget* parent = nullptr);

    TComboSMEdit* eClient_ID;
    QLabel* eClient_Name;
    QPushButton *btnBuyHis, *btnOK, *btnSave, *btnExit;
    QCheckBox* cbNoneOweZero;
    QTabWidget* PageControl1;
    QDateEdit* eEnd_Date;
    QRadioButton *rbJumpMonth, *rbOneMonth;
    QSpinBox *ePeriod1, *ePeriod2;
    QDateEdit *eStartDate2, *eEndDate2;
    QCheckBox* cbUseIniAmt;
    TResultGrid *dxDBGrid1, *dxDBGrid2;

    // False when its columns could not be read (told already): nothing to show.
    bool Loaded() const { return loaded_; }
    // 统计 of the page shown; false when it did not run.
    bool RunStatistics();
    void ApplyColumnOptions();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool runDetail();
    bool runSummary();
    void showResult(TResultGrid* grid, const QString& sql, const QString& title, const QDate& date);
    // 存成EXCEL of a page: its table's name and cut-off day name the file, the title and the
    // line under it.
    void exportPage(TResultGrid* grid);
    struct Shown {
        QString title;
        QDate date;
    } shown_[2];
    bool loaded_ = true;
    void readSettings();
    void writeSettings() const;
};
