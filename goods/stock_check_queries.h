#pragma once
#include "common/query_window.h"

class QAction;
class QPushButton;

// 库存盘点明细查询: the rows of the unit's stock checks, one line per aCheck row.
class TChkQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TChkQry_F(QWidget* parent = nullptr);

    QPushButton *BtnInmemo, *btnPrintChk;
    QAction *NInModify, *NinView, *NDel, *NDelRow, *NRemainNum, *NMaterial, *NChkHis, *NInOutHis, *NOutHis, *NInHis;

    void UpdateActions() override;
    void ApplyColumnOptions() override;
    void Reopen(char mode);
    void DeleteCheck();
    void DeleteRow();

private:
    QString focused(const char* field) const;
};

// 库存盘点查询: the unit's stock checks, one line per check with its sums, and the rows of
// the focused check below.
class TChkBillQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TChkBillQry_F(QWidget* parent = nullptr);

    QPushButton *btnUpdate, *btnPrintChk;
    QAction *NInModify, *NinView, *NDel, *NDelRow, *NRemainNum, *NHoldNum, *NMaterial;

    void UpdateActions() override;
    void LoadDetail() override;
    void ApplyColumnOptions() override;
    // 查询: the gathered conditions filter the rows before they are summed.
    bool RunListQuery();
    bool RunGatheredQuery() override { return RunListQuery(); }
    void Reopen(char mode);
    void DeleteCheck();
    void DeleteRow();

private:
    QString focused(const char* field) const;
    QString focusedDetail(const char* field) const;
};
