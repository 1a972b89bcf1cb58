#pragma once
#include "common/query_window.h"

class QDateEdit;
class SqlTransaction;

// Refills this workstation's residence rows of a unit: every stock-in row before the end of
// `end` with its stock at that date and its days; conditions begin with " and " (alias a).
void RefillResortDays(SqlTransaction& tx, const QString& unit, const QDate& end, const SqlPart& conditions, bool firebird);

// How long stock lies: every stock-in row of the current unit that still holds stock at the
// end date, with the days since it came in.  Each run refills this workstation's rows.
class TQryResortDays_F : public TQueryWindow {
public:
    explicit TQryResortDays_F(QWidget* parent = nullptr);

    QLabel* lEndDate2;
    QDateEdit* eEndDate2;   // 截至日期
    QLabel* lStating;
    QPushButton* btnAddCondi;   // 增加条件: the line's condition added, nothing run

    // Refills this workstation's rows with the gathered conditions, then shows them.
    bool RunStatistics();
    // 统计 refills the work table with the gathered conditions and shows it.
    bool RunGatheredQuery() override { return RunStatistics(); }
    void ApplyColumnOptions() override;
    void UpdateActions() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool running_ = false;
    bool closed_ = false;
};
