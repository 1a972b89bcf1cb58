#pragma once
#include "common/document_version.h"
#include "purchase/purchase_document_window.h"

#include <QSqlDatabase>
#include <functional>

class QCheckBox;
class QDateEdit;
struct TOrderHead;
struct TOrderLine;

// What the order window reads, words and writes its own way; the supplier receipt is this
// window over its own paper.
struct PaperWindowKind {
    QString view, numberColumn, dateColumn, stateColumn;   // "V_aIndent", "InDent_No", "InDent_Date", "Indent_State"
    DocumentStamp stamp;   // where a saved paper keeps its version
    QString name;          // "采购订单": "采购订单号不能大于…", "此采购订单号已存在！", "此采购订单不存在！"
    QString word;          // "订单": "提示：将按订单中仓库的个数生成多张入库单！"
    QString stockInTitle, modifyTitle, browseTitle;   // "订单直接入库", "修改订单", "浏览订单"
    QString queryOpener, rowQueryOpener;              // 查询/修改 and 明细查询: "OpenInDentQry", "OpenInDentMemoQry"
    std::function<QString(const QDate&)> numberPreviewSql;
    std::function<QString(QSqlDatabase, const TOrderHead&, const QList<TOrderLine>&)> saveNew;
    std::function<QString(const TOrderHead&, const QList<TOrderLine>&)> newMsText;
    std::function<void(QSqlDatabase, const TOrderHead&, const QString& loadedNo, const QList<TOrderLine>&)> saveModified;
    std::function<QString(const TOrderHead&, const QString& loadedNo, const QList<TOrderLine>&)> modifiedMsText;
    std::function<void(QSqlDatabase, const TOrderHead&, const QString& listNo)> deleteLine;
    std::function<QString(const TOrderHead&, const QString& listNo)> deleteLineMsText;
    std::function<QStringList(QSqlDatabase, const TOrderHead&, const QList<TOrderLine>&, const QDate&)> stockIn;
    std::function<QString(const TOrderHead&, const QList<TOrderLine>&, const QDate&)> stockInMsText;
};

// Registers a paper's two reopeners: `name` modifies or browses it, `stockInName` takes it into
// stock; both refuse another operator's paper where the protocol's table says so, judged on the
// operator who entered it (`table`'s Input_Man under `numberColumn`).
// `show` loads the paper in its window in the mode and shows it modally.
void RegisterPaperReopeners(const QString& name, const QString& stockInName, const DocumentStamp& table,
                            const std::function<void(char mode, const QString& number)>& show);

// The purchase order's configuration of the grid document window: ACol.ini section, captions
// and its columns.
GridDocSpec OrderDocSpec();

// The purchase order: the grid document window over aIndent, with the order's header and
// footer, and its stock-in mode ('1') that takes an order's rows into stock.
class TInDent_F : public TPurchaseDocWindow {
    Q_OBJECT
public:
    explicit TInDent_F(QWidget* parent = nullptr);

    // Header
    TComboSMEdit* eSupplierCom_ID;
    QPushButton* btnSupHis;
    QLineEdit* eSelf_No;
    QDateEdit *eDeliver_Date, *eInDent_Date;
    TComboSMEdit* eDeliver_Addr;
    QLabel* eInDent_State;
    QCheckBox* cbAllIn;
    // Footer
    QLineEdit *eInI_Sum, *eOdd_Sum, *eInTax_Amt, *eSumThis;
    QLabel* lTax_Rate;

    QDate LastDeliverDate, LastDocDate;

    // Fills the window with a saved order for the reopeners: 'E' modify, '1' stock-in, any
    // other letter browse.  False when the order has no rows.
    bool LoadOrder(char mode, const QString& inDentNo);
    // The saved paper of this window's kind, as LoadOrder.
    virtual bool LoadPaper(char mode, const QString& number) { return LoadOrder(mode, number); }
    // Loads the paper and shows the window modally; a paper without rows is reported and the
    // window freed.
    void ShowPaper(char mode, const QString& number);

    void NewDocument() override;
    bool Validate() override;
    bool CanSelectCell(int col, int row) const override;
    void PickDateCell() override;
    void RepriceForSupplier();
    void btnOKClick() override;
    // The order saved last by a new entry, else the one shown; nothing without a number.
    void PrintDocument(char mode) override;

protected:
    TInDent_F(const GridDocSpec& spec, const PaperWindowKind& paper, QWidget* parent);
    // The header and lines as the saves take them.
    virtual TOrderHead head() const;
    QList<TOrderLine> lines() const;
    bool SaveNewDocument(QString& savedNo) override;
    bool SaveModifiedDocument() override;
    bool DeleteSavedRow(int row) override;
    void RememberEntries() override;
    void SaveInputHistories() override;
    void ClearEntries() override;
    void LeaveGrid() override;
    void ShowTotals(const Totals& t) override;
    void ApplyFieldRules() override;
    QString SupplierCode() const override;
    QString SavedRowRefusal(int row) const override;
    bool StoreKept(int row) const override;
    void gridEnter() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHead();
    void buildFoot();
    void pickSupplier(bool byName);
    bool saveStockIn();
    // The own checks of a modify save (number length and uniqueness); true stops.
    bool checkModifiedNumber();
    bool refuseCell(GridRole role, int row, const QString& message, bool warning);
    bool checkStockInRow(int row);
    void batchEntered(int row);
    bool createDateEntered(int row);
    // Concise mode: the simple goods class exists, and the dialect can create what was typed.
    bool typedRecordsReady(const TOrderHead& h, const QList<TOrderLine>& ls) const;

    static inline const QString kPartyCaption = QStringLiteral("供应商");
    const QString selfNoDefault_;   // the own number's default text
    const PaperWindowKind paper_;
    bool askedAllValid_ = false;    // 全是 answered to the valid-date question in this save
};
