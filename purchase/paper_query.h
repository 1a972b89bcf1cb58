#pragma once
#include "common/query_window.h"

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class TResultGrid;

// The goods items of a purchase query's row menu: stock on hand, the goods card and the four
// histories of the focused row's goods (by its warehouse when the row names one).
struct GoodsRowMenu {
    QAction *NRemainNum, *NMaterial, *NInDentHis, *NInOutHis, *NInHis, *NOutHis;
    QList<QAction*> All() const { return {NRemainNum, NMaterial, NInDentHis, NInOutHis, NInHis, NOutHis}; }
};
// Inserted into the menu before `before`; `field` gives the focused row's field text, "" when
// the grid has no rows.  `orderHistory` is what NInDentHis shows of the goods: unset, their
// purchase orders (a window of other papers shows its own).
using GoodsHistory = std::function<void(const QString& materialID, const QString& materialName)>;
GoodsRowMenu AddGoodsRowMenu(QObject* owner, QMenu* menu, QAction* before, std::function<QString(const QString&)> field,
                             bool byStore, GoodsHistory orderHistory = nullptr);
// 显示所有列 of a detail grid, with a separator, inserted into its menu before `before`.
QAction* AddShowAllColumns(QObject* owner, TResultGrid* grid, QAction* before);

// What tells the purchase papers' queries apart (the order and the supplier receipt): their
// view, number and state columns, captions, rights and messages.
struct PaperQueryKind {
    QString view;              // "V_aInDent"
    QString numberField;       // "InDent_No"
    QString stateField;        // "Indent_State"
    QString numberLabel;       // "订单号"
    QString stateLabel;        // "订单状态"
    QString numLabel;          // the detail's In_Num: "采购数量"
    QString dateField;         // "InDent_Date"
    QString orderLabel;        // the receipt's order number column ("采购订单号"); empty: none
    QString editRight;         // 修改, 删除: "BR"
    QString newRight;          // 新建: "BT"
    QString bringBackCaption;  // "到回执单&R"
    QString regName;           // "InDentQry_F"
};

// 浏览订单数据 and 修改订单数据 at the top of a paper list's menu, with F5 and F2 on the grid
// and the grid's double click for 修改; each reopens the focused paper ('0' browse, 'E' modify).
struct PaperRowMenu {
    QAction *NinView, *NInModify;
};
class TResultGrid;
PaperRowMenu AddPaperRowMenu(QObject* owner, TResultGrid* grid, std::function<void(char mode)> reopen);

// The condition-builder design of a paper's master-detail query: the unit's papers (the
// operator's own where the operator sees only those), one line each with its rows below.
QueryWindowSpec PaperQuerySpec(const QString& designSql, const QList<QueryField>& fields, const QString& keyField,
                               const QString& countField, const QString& dateField, const QString& dateCaption);
// The grids' hints of a paper query.
void SetPaperQueryTips(TResultGrid* master, TResultGrid* detail);

// The master-detail query of a purchase paper: one line per paper (its first row), the rows of
// the focused paper below, and the actions on the paper whose state allows them.  Used as a
// picker it brings the chosen paper's number back.
class TPaperQry : public TQueryWindow {
    Q_OBJECT
public:
    TPaperQry(const PaperQueryKind& kind, QWidget* parent = nullptr);

    QPushButton *BtnInmemo, *btnDel, *btnNew, *btnBringBack, *btnStockIn;
    QAction *NinView, *NInModify;
    GoodsRowMenu Goods;
    QAction* NShowAllCols;

    // The paper chosen with the bring-back button, told before the window closes.
    std::function<void(const QString& number)> OnBringBack;

    void UpdateActions() override;
    void LoadDetail() override;
    void ApplyColumnOptions() override;
    // Makes the window a picker: 新建 and the bring-back button shown.
    void UseAsPicker(const QString& caption);

    void Modify(char mode);
    void DeletePaper();
    void StockIn();
    void BringBack();
    QString FocusedNumber() const;

protected:
    // What the focused paper's state text allows.
    struct Allowed {
        bool modify, remove, bringBack, stockIn;
    };
    virtual Allowed AllowedByState(const QString& state) const = 0;
    // The paper reopened in its window ('E' modify, '0' browse, '1' stock-in).
    virtual void Reopen(char mode, const QString& number) = 0;
    // Deletes the paper in one transaction; false after telling the operator why not.
    virtual bool DeleteNumber(const QString& number) = 0;
    // The question before the paper is brought back; "" : the paper cannot be brought back
    // (the window has told why).
    virtual QString BringBackQuestion(const QString& number) = 0;
    virtual void NewPaper() = 0;
    QString focused(const QString& field) const;
    QString focusedDetail(const QString& field) const;
    bool hasRows() const;
    // Reads the list again and goes back to the paper.
    void requeryAt(const QString& number);

    PaperQueryKind kind_;
};

class TGridDocWindow;
// The query shown modally as a picker with its caption: the number brought back, "" none.
QString RunPaperPicker(TPaperQry* query, const QString& caption);
// A new-paper window of a query's 新建, shown modally with its caption and sized to the screen,
// already on a new document.
void ShowNewPaperWindow(TGridDocWindow* window, const QString& caption);
