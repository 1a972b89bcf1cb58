#pragma once
#include "common/query_window.h"

class QLabel;
class QPushButton;

// 客户回访查询: the unit's follow-up visits by conditions and a visit-date range.
class TClientVisitQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TClientVisitQry_F(QWidget* parent = nullptr);
    QPushButton* btnReVisitWarn;
    void ApplyColumnOptions() override;
};

// 客户回访预警: the unit's visits whose next visit or one of the vehicle's due dates falls
// between the business date and N days later, both included.
class TClientVisitWarn_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TClientVisitWarn_F(QWidget* parent = nullptr);
    QPushButton* btnSave;
    QLabel* lRunning;   // 正在统计...
    void btnOKClick();
    void ApplyColumnOptions() override;
    // The filter of the visits due from `from` to `to`.
    static SqlPart DueFilter(const QDate& from, const QDate& to);

protected:
    void closeEvent(QCloseEvent* event) override;
};
