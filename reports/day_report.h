#pragma once
#include "reports/report_fragments.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QSpinBox;

// 打印销售日报: the unit's sales from an hour of a start day to an hour of an end day, per
// entering operator, goods and entry hour, with the profit line.
class TBeginDayRpt_F : public QDialog {
    Q_OBJECT
public:
    explicit TBeginDayRpt_F(QWidget* parent = nullptr);

    bool SkipZero = false;   // groups whose quantity sums to 0 are left out
    QDateEdit *eStartTime, *eEndTime;
    QSpinBox *eHour1, *eHour2;
    QCheckBox* cbNotFW;
    QPushButton *btnOK, *btnCancel;

    void btnOKClick();

protected:
    void done(int result) override;
};

// The window of the day report: the unit's entries from `hour1` of `start` to before `hour2` of
// `end`, compared as days and hours (on one day: the hours between).
TSqlFragment DayReportWindow(const QDate& start, int hour1, const QDate& end, int hour2);
