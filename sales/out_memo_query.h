#pragma once
#include "common/query_window.h"
#include "sales/out_queries.h"

class QAction;
class QPushButton;

// 销货明细查询 and its kinds: the unit's outgoing rows, one line per row of aOutMemo, whose
// documents reopen in the sales window, and which are deleted one at a time.
class TQryOutMemo_F : public TQueryWindow {
    Q_OBJECT
public:
    // kind: the window kind of the opener ('A' every kind).
    explicit TQryOutMemo_F(char kind, QWidget* parent = nullptr);

    QPushButton *BtnOutmemo, *btnAudit, *btnPrintOut, *btnLinkIn;
    QAction *NSamePattern, *NAllPaper, *NIsPrice, *NShowFW, *NDelRow, *NConvert;
    OutReopenActions Reopening;
    OutGoodsActions Goods;
    OutRepairActions Repair;

    void UpdateActions() override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;
    void Reopen(char mode);
    void DeleteRow();
    // 从子表转换数据: empty header columns of the rows filled from the older header table.
    void ConvertFromHeaders();

private:
    void buildMenu();
    void setDateCaptions();
    QString focused(const char* field) const;

    char kind_;
};
