#pragma once
#include "common/query_window.h"

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTabWidget;

// The stock-on-hand query: the current unit's stock by goods, by batch, by stock-in row and
// by supplier, each page a grid over its view, under conditions gathered as in every query
// window (with "or" groups), and the tools that bring the batches' out quantities back in line
// with the out rows.
class TQryHaveNum_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TQryHaveNum_F(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    TResultGrid *dxDBGrid3, *dxDBGrid4;   // dxDBGrid1 the summary, dxDBGrid2 the detail
    QString SumSql, MemoSql, InRecSql, HaveSupplySql;
    QCheckBox* cbMateState;
    QPushButton *btnPrintNum, *btnHelp;
    QAction *NInOutHis, *NInHis, *NOutHis, *NRemainNum, *NHoldNum, *NMaterial, *NPatternNum, *NHidePrice, *NLinkOut,
        *NAutoCheck, *NAdjustOutNum, *NUpdateValid, *NUpdateSupply;
    QMenu* NLink;

    TResultGrid* ActiveGrid() const override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;
    void UpdateActions() override;
    // The page shown: its query's fields, and the conditions whose fields it has.
    void PageChanged();

    // "隐含价格": the active page's stock-in and stock amounts hidden while it is ticked.
    void ApplyPriceHiding();
    // The explanation of the price and profit columns ("帮助&H").
    QString HelpText() const;

    // Stock repair of the current unit, each in one transaction; false when nothing changed.
    bool AutoCheckStock();
    bool AdjustOutNum(const QString& value);
    bool UpdateValidDates();
    bool UpdateSuppliers();

private:
    QString focused(const char* field) const;
    QStringList pageFields() const;
};
