#pragma once
#include "common/query_window.h"

class QAction;

// The goods catalogue query: the goods (or, kind 'F', the service items) of V_aMaterial under
// gathered conditions, without a date range, with the stock and history views of a row, the
// code change, the use flag and the stock column written for the listed goods.
class TMaterialQuery_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TMaterialQuery_F(char itemKind, QWidget* parent = nullptr);

    char ItemKind;
    QPushButton *btnStatus, *btnViewRemain;
    QAction *NRemain_Num, *NPatternNum, *NInOutHis, *NInHis, *NOutHis, *NChkHis, *NHoldNum, *NModiMateID, *NUseFlag_N;

    void ApplyColumnOptions() override;
    void UpdateActions() override;
    // Switches the focused goods between in use and disabled, after the question.
    void NUseFlag_NClick();
    // Writes the current unit's stock of every listed goods item and shows the column.
    void btnViewRemainClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString focused(const char* field) const;
    void menuShown();
    bool stockShown_ = false;
};
