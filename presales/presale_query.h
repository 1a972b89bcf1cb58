#pragma once
#include "common/query_window.h"
#include "presales/presale_papers.h"
#include "purchase/paper_query.h"

#include <functional>

class TPresaleDocWindow;

// What the focused document's state allows in its query.
struct PresaleAllowed {
    bool modify, remove, bringBack;
};

// What tells the quotation, contract and reservation queries apart.
struct PresaleQueryKind {
    PresaleKind kind;
    QString view;                  // "V_aOutPrice"
    QString masterSql;             // one line per document: its row 1
    QList<QueryField> fields;      // the master fields in their order
    QStringList masterColumns{};   // the master grid's order where it is not the fields'
    QString stateLabel;            // "报价单状态"
    QString dateCaption;           // "报价日期 从"
    QStringList detailColumns;     // the detail's columns after RowNo … Material_Name
    QStringList detailCaptions;
    QStringList detailSums;
    QStringList detailOrder{};     // every detail column in the grid's order; empty: RowNo … Material_Name, those above, the rest
    QString editRight, newRight;   // 修改/删除: "BQ"; 新建: "BU"
    QString viewCaption;           // "浏览报价单"
    QString printCaption;          // "打印价目表&P"; empty: no print button
    std::function<void(const QString& number)> print = {};   // the focused document printed; none: no print
    QString reopenName;            // "ReopenOutPrice"
    QString newCaption;            // "新建报价单"
    QString regName;               // "OutPriceQry_F"
    std::function<TPresaleDocWindow*(QWidget*)> newWindow;
    std::function<PresaleAllowed(const QString& state)> allowed;
    // Asked before a document in this state is modified; "" asks nothing.
    std::function<QString(const QString& state)> modifyWarning = [](const QString&) { return QString(); };
};

// The master-detail query of a pre-sales document: one line per document, its rows below, and
// the actions its state allows; used by a sale it brings the chosen document's number back.
class TPresaleQry : public TQueryWindow {
    Q_OBJECT
public:
    TPresaleQry(const PresaleQueryKind& kind, QWidget* parent = nullptr);

    QPushButton *btnGetInfor, *btnNew, *btnUpdate, *btnDel, *btnPrint;
    QAction *NView, *NShowAllCols;
    GoodsRowMenu Goods;

    // The document chosen with 信息回带&G, told before the window closes.
    std::function<void(const QString& number)> OnBringBack;

    void UpdateActions() override;
    void LoadDetail() override;
    void ApplyColumnOptions() override;

    void Modify(char mode);
    void DeleteDocument();
    void BringBack();
    void NewDocument();
    QString FocusedNumber() const;

protected:
    QString focused(const QString& field) const;
    QString focusedDetail(const QString& field) const;
    bool hasRows() const;
    void requeryAt(const QString& number);

    const PresaleQueryKind kind_;
};

// The query shown modally by a sale as a picker with its caption: the number brought back,
// "" none.
QString PickPresale(TPresaleQry* query, const QString& caption);
