#pragma once
#include "common/query_window.h"

#include <QDate>
#include <QString>

class QPushButton;
class TRowSet;

// The rows of a day's cash report: what came in, then what went out, of the unit.
TRowSet DayReportRows(const QString& unit, const QDate& day);

// 现金收支日报: the days of the period the daily money rows were just refilled for
// (RefillDailyMoney), and the report of one day.  A new window every time it is opened, titled by its opener.
class TQryMoneyDay_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TQryMoneyDay_F(QWidget* parent = nullptr);

    QPushButton* btnRptDay;

    // 日报明细: the report of the focused day; false when there was nothing to print.
    bool btnRptDayClick();
};
