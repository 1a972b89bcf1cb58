#pragma once
#include <QWidget>

class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTimeEdit;
class TComboSMEdit;
class TResultGrid;

// 营业额查询: the sales documents entered in a window of dates and times, one row a document
// with what was due, received and owed, and below the rows of the focused document (or of all
// listed ones).
class TBizAmtQry_F : public QWidget {
public:
    explicit TBizAmtQry_F(QWidget* parent = nullptr);

    TComboSMEdit *eOperator_Name, *eCo_Seller, *eAmtMode_ID;
    QLabel* eAmtMode_Name;
    QDateEdit *eStartDate, *eEndDate;
    QTimeEdit *eStartTime, *eEndTime;
    QPushButton *btnOK, *btnSave, *btnAll, *btnExit;
    TResultGrid *dxDBGrid1, *dxDBGrid2;
    QAction *NRemainNum, *NMaterial, *NInOutHis, *NInHis, *NOutHis, *NDetailExcel;
    QMenu* NHistory;

    // False, after saying why, when the window's dates or times are the wrong way round.
    bool CheckWindow();
    bool RunQuery();
    void LoadDetail();
    void ShowAllDetails();
    void ApplyColumnOptions();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Where {
        QString sql;
        QVariantList values;
    };
    Where buildWhere() const;
    void updateDetailMenu();
    QString focusedRow(const char* field) const;
};
