#pragma once
#include "common/query_window.h"

class QAction;
class QLabel;
class QLineEdit;

// 客户积分查询: the points of the unit's sales documents (their first rows), with 积分清零 of
// the focused client.  Opened for a client it lists that client's documents that earned
// points; 查询 then lists the unit's documents by the conditions.
class TQryScore_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TQryScore_F(QWidget* parent = nullptr);

    QLabel* lCar_No;
    QLineEdit* eCar_No;   // 车牌号, in the repair series
    QAction* N1;          // 积分清零

    // 查询&Q: after the chosen condition, the typed plate number, then the query; it starts from
    // the window's own text: the client an opener gave is not kept.
    bool RunGatheredQuery() override;
    void N1Click();
    void ApplyColumnOptions() override;

private:
    void addPlateCondition();
};
