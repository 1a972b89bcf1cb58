#pragma once
#include "presales/presale_papers.h"
#include "presales/presale_roles.h"

#include <QDate>
#include <functional>

class QCheckBox;
class QDateEdit;
class QGridLayout;

// What a pre-sales document window words its own way.
struct PresaleWindowKind {
    PresaleKind kind;
    QString word;            // "报价单"
    QString dateCaption;     // "报价日期"
    QString dutyField;       // "ePrice_Name": the person in charge's field and input history
    QString modifyTitle;     // "修改报价单"
    QString browseTitle;     // "浏览报价单"
    QString view;            // "V_aOutPrice"
    QString queryOpener;     // 查询/修改: "OpenOutPriceQry"
    QString clientCaption = QStringLiteral("客户");        // the buying party: "需方" in a contract
    QString entryWords = QStringLiteral("进行报价");       // "有库存的药品才能进行报价！"
    // The print of the document numbered so ("打印价目表", "打印合同"); none: the kind prints nothing.
    std::function<void(const QString& number)> print = {};
};

// The columns every pre-sales document has, as the quotation shows them, with the section of
// ACol.ini and the captions of the document.
GridDocSpec PresaleDocSpec(const QString& iniSection, const QString& numberCaption, const QString& printCaption);
// A document's own columns, before the column of `before`.
void InsertColumnsBefore(GridDocSpec& spec, GridRole before, const QList<GridColumn>& columns);

class TPresaleDocWindow;
// Registers the reopener `name` ("ReopenOutPrice") of a kind: another operator's document is
// refused in modify mode, judged on the operator who entered it.
void RegisterPresaleReopener(const QString& name, PresaleKind kind, const std::function<TPresaleDocWindow*()>& create);

// The quotation as a configured grid document window, and what the contract and the
// reservation share with it: the client and business type of the header, the reference
// price, discount and unit price of each row, the totals, the checks and the saves.
class TPresaleDocWindow : public TGridDocWindow {
    Q_OBJECT
public:
    TPresaleDocWindow(const GridDocSpec& spec, const PresaleWindowKind& kind, QWidget* parent = nullptr);

    // Header
    QDateEdit* eDoc_Date;
    QLineEdit* eLeaguer_Card;
    TComboSMEdit *eClientType_ID, *eClient_ID2, *mClient_Name, *eoBizType_ID;
    QLabel *eClientType_Name, *eClient_Name, *eoBizType_Name, *eDoc_State;
    QPushButton *btnBuyHis, *btnAgio, *btnHisPrice;
    QLineEdit* eTotalOut_Agio;
    QCheckBox* cbCacuAgio;
    // Footer
    QLineEdit *eSum_Amt, *eFitPrice;

    QString LastClientID, LastBizType;
    // How the goods picker offers goods: 'M' every goods in use, 'A' goods with stock; and its filter.
    char PickMode = 'M';
    QString GoodsFilter;
    QDate LastDate;

    void NewDocument() override;
    void InitGrid() override;
    void CalcTotals() override;
    bool Validate() override;
    bool CanSelectCell(int col, int row) const override;
    void ChooseMaterial() override;
    void FindMaterialByCode() override;
    void FillSelectedRow(int row, const QVariantMap& goods) override;
    void SetAllDiscounts();
    void HistoryPrice();
    // The reference prices of the rows after the business type changes to `type`.
    void RepriceForBizType(const QString& type);
    // Fills the window with a saved document: 'E' modify, any other letter browse.  False when
    // it has no rows.
    bool LoadPresale(char mode, const QString& number);
    // Loads the document and shows the window modally; a document without rows is reported.
    void ShowPresale(char mode, const QString& number);

protected:
    // The header every row repeats; the contract and the reservation add their own.
    virtual TPresaleHead head() const;
    QList<TPresaleLine> lines() const;
    // The header's grid: the document places its own fields in free cells.
    QGridLayout* headGrid() const { return headGrid_; }
    QGridLayout* footGrid() const { return footGrid_; }
    // The own checks of a document after the shared header checks, and of each row; true stops.
    virtual bool ValidateOwnHead() { return false; }
    virtual bool ValidateRow(int /*row*/) { return false; }
    // After the rows: the reservation's stock check.
    virtual bool ValidateAfterRows() { return false; }
    // A saved row's own cells and the header's own fields, as loaded.
    virtual void LoadOwnRow(int /*row*/, const QSqlRecord& /*rec*/) {}
    virtual void LoadOwnHead(const QSqlRecord& /*rec*/) {}
    // A refusal of the save inside its transaction: the row whose quantity it names (0: none).
    virtual int RefusedRow(const PresaleRefused& /*e*/) const { return 0; }
    // The stock on hand a row shows: of every warehouse (the reservation: of its own).
    virtual QString StockStore() const { return QString(); }
    bool SaveNewDocument(QString& savedNo) override;
    bool SaveModifiedDocument() override;
    bool DeleteSavedRow(int row) override;
    QString SavedRowRefusal(int row) const override;
    void RememberEntries() override;
    void ClearEntries() override;
    void LeaveGrid() override;
    QString HelpText() const override;
    void gridEnter() override;
    void gridKeyUp(QKeyEvent* e) override;
    void gridKeyPress(QKeyEvent* e) override;
    void HideDocumentColumns() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The document saved last by a new entry, else the one shown; nothing without a number.
    void PrintDocument(char mode) override;

    // A row's reference price by the business type: wholesale for type "1" and a type whose
    // name holds "优惠", retail otherwise.
    bool WholesalePrices() const;
    QString ReferencePrice(const QString& goods) const;
    // An empty discount of a row with goods takes the header's, else 1.0; false when it had one.
    bool DefaultRowDiscount(int row);
    // Every row's empty discount takes the default, the totals following.
    void DefaultEmptyDiscounts();
    // Goods just entered into a row: its default quantity, reference price and discount.
    void PriceNewGoods(int row);
    void CalcRowUnitPrice(int row);
    // The goods' stock on hand into the row.
    void FillStock(int row);
    // The goods' default quantity into an empty quantity cell, "1" when none.
    void DefaultQuantity(int row, const QVariant& defNum);
    bool refuse(int row, GridRole role, const QString& message);
    bool Browsing() const;

    const PresaleWindowKind kind_;

private:
    void buildHead();
    void buildFoot();
    void pickClientType();
    void pickClient(bool byName);
    void pickBizType();
    void clientChanged(const QString& code);
    void cardChanged(const QString& card);
    void bizTypeChanged(const QString& code);
    void saveCacuAgio();
    // The cursor has left the cell (col, row).
    void cellLeft(int col, int row);
    // The numbers of a row pass their limits and are written back normalised; false stops.
    bool rowNumbersValid(int row);
    // Runs a Firebird save; false after telling why it failed.
    bool runSave(const std::function<void()>& save);
    bool conciseRowValid(int row);
    bool duplicateGoods(int row);

    QGridLayout *headGrid_ = nullptr, *footGrid_ = nullptr;
    // The captioned rows, hidden whole when a setting hides their field.
    QWidget *clientTypeRow_ = nullptr, *bizTypeRow_ = nullptr;
    bool cardFill_ = false;   // the card look-up is writing the client
};
