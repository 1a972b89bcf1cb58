#pragma once
#include "common/grid_document_window.h"
#include "core/save_in_flight.h"
#include "sales/sale_flow.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QSqlRecord;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class TClientDebtsPanel;
class TEntryGrid;
struct SalePaperSource;

// The one window of every outgoing goods document (sales out, sales return, distribution,
// transfer, loss report): the grid document window configured with the sales columns, the
// sales header and footer, and the sales rules of goods entry and prices.
class TOutMemo_F : public TGridDocWindow {
    Q_OBJECT
public:
    // kind: 'N' sales out, 'Y' sales return, 'D' distribution, 'K' transfer, 'B' loss report.
    explicit TOutMemo_F(char kind, QWidget* parent = nullptr);

    // Header
    QLabel *lClientType_ID, *lClient_ID2, *lStorePos_ID, *lBizType, *lAmtMode, *lPerOut_Date, *lOutBase_No, *lRemark;
    QLabel *lSeller, *lLeaguer_Card, *lReturnHint, *lStorePos_ID2;
    TComboSMEdit *eClientType_ID, *eClient_ID2, *eStorePos_ID, *eoBizType_ID, *eAmtMode_ID, *eCo_Seller;
    TComboSMEdit* eStorePos_ID2;   // 目的仓库 of a transfer
    QLabel *eClientType_Name, *eClient_Name, *eStorePos_Name, *eoBizType_Name, *eAmtMode_Name, *eStorePos_Name2;
    // The client typed by name in the concise mode, with its own picker.
    TComboSMEdit* mClient_Name;
    QLineEdit *eOutBase_No, *eLeaguer_Card;
    QDateEdit* ePerOut_Date;
    // 药品监管码, 收货人, 运输方式 with 运费 and 算应收, 客户备注, 历次返利总额, 历次购物总额
    QLabel *lMediFlow_Code, *lReceive_Man, *lTrafficMode, *lTraffic_Fee, *lClient_Remark, *lClientPrizeSum, *lHisBuyAmt;
    TComboSMEdit *eReceive_Man, *eTrafficMode_ID;
    QLabel* eTrafficMode_Name;
    QLineEdit *eMediFlow_Code, *eTraffic_Fee, *eClient_Remark, *eClientPrizeSum, *eHisBuyAmt;
    QCheckBox* cbTraffic_ToAmt;
    // 收款天数: the days until the client pays (the due date of the receivable).
    QLabel* lGet_Days;
    QLineEdit* eGet_Days;
    // 票据号: the client's invoice number, numbered per client and month when the unit asks.
    QLabel* lInvoice_No;
    QLineEdit* eInvoice_No;
    // The handlers beside 经手人 (eHandle_Man): 质检员, 库管员, 会计, 复核员, each with its pick list.
    QLabel *lChk_Man, *lKeep_Man, *lAcc_Man, *lCheck_Man2;
    TComboSMEdit *eChk_Man, *eKeep_Man, *eAcc_Man, *eCheck_Man2;
    // 开票类型 of the rows invoiced with the sale, with its pick list.
    QLabel* lInVoice_Type;
    TComboSMEdit* eInVoice_Type;
    TClientDebtsPanel* pClientOwe;
    // Footer (经手人 is eHandle_Man, 数量 eNumSum, 说明 eRemark of the design)
    QLabel *lOShould_Amt, *lOReal_Amt, *lOwe_Amt, *lTotalOut_Agio, *lOut_Tax, *lFitPrice, *lSaleProfit;
    QLineEdit *eOShould_Amt, *eOReal_Amt, *eOwe_Amt, *eTotalOut_Agio, *eOut_Tax, *eFitPrice, *eSaleProfit;
    QLineEdit *eOPreShould_Amt, *eClient_Prize;
    QLabel *lOPreShould_Amt, *lClient_Prize;
    QCheckBox* cbCacuAgio;
    QCheckBox* cbIS_Invoice;
    QPushButton *btnAgio, *btnSetTax;
    // The points group 会员积分 (sales/out_memo_points.cpp): 购物积分 (the rows' points), the
    // manual 特别加分, 积极参与分, 分享快乐分 and 其 它, 当次积分消费 and 本次结余分, all saved on
    // the document's first row; 上期结余 (the member's earlier balances) and 累计结余分 only shown.
    QWidget* gbScoreChild;
    QLineEdit *eIndividual_Integral, *eProduct_AddCent, *eEnlist_AddCent, *eHalve_Enjoyment, *eOther_AddCent, *eIntegral_Consume,
        *eBalance_Integral, *eBeginBalance, *eEndBalance;
    QLabel *lBeginBalance, *lEndBalance;
    QPushButton *btnScoreQry, *btnScoreClear;   // 积分查询, 积分清零
    // The seven saved fields in the order of their columns, then 上期结余 and 累计结余分.
    QList<QLineEdit*> ScoreFields() const;
    void CalcScoreBalance();
    // 上期结余 read again for the client, and the balances after it.
    void RefreshBeginBalance();
    void btnScoreQryClick();
    void btnScoreClearClick();
    void UpdateScoreClear();
    // A reopened document's saved points; the member's balances are not shown then.
    void LoadSavedPoints(const QString& no);
    // POS charge panel: cash, change, total
    QWidget* pCharge;
    QLineEdit *eAmt, *eChange, *eAmtSum;
    QPushButton* btnPrintPos;   // 打印小票 (F9)
    // The front desk (sales/pos_front_desk.cpp): its title, the 预览小票/开钱箱/参数设置/帮助
    // combo and the function menu's Pos界面参数设置, all shown at the front desk only.
    QLabel* lPosTitle;
    QComboBox* ePosPara;
    QAction* NPosFaceSet;
    // The reduced layout, once by the opener; the screen settings (APara.ini [Pos]) by the
    // opener and after they are saved; the start field and defaults at every 新建.
    void ApplyPosLayout();
    void ApplyPosFaceSet();
    void ApplyPosCursor();
    void ePosParaClick(int index);
    void NPosFaceSetClick();
    // The receipt of the sale saved last here (new-document mode) or of the open document, to
    // a port or a file (a target naming a .txt file).
    void PrintReceipt(const QString& target);
    // The function menu behind 功能 →
    QPushButton* btnPopMenu;
    QMenu* PopupMenu_Act;
    QAction *NBuyHis, *NHideRemainNum, *NInforRecipe;
    QPushButton* btnQuickPrint;   // 直接打印 beside 预览打印 (btnPrint)

    // The kind the opener gave; the rules read it, never the application-wide letter.
    char OutKind;
    QString BillType;      // "1" sales out, "2" transfer, "3" loss report, "4" sales return, "5" distribution
    char PosMode = 0;      // 'Y' at the POS front desk
    QString DefaultQty;    // quantity of a filled row whose quantity is empty or "0"
    bool Saving = false;
    SaveInFlight SaleInFlight;   // the save whose commit lost its answer, until it is known
    bool RowWarningOff = false;
    QString LastClientID, LastStorePosID, LastBizTypeID, LastOutTax;
    QDate LastOutDate;
    QString LocateCode;
    QString HeadNo;             // the earlier sale the last return row was picked from
    QString RecMediNo;          // the clinic record whose prescriptions the rows sell
    QVariantMap PendingRecipeCheck;   // 登记验方 entered, written by the save with the sale
    TSaleReceipt LastReceipt;   // the amounts of the last saved sale, for its receipt
    QString DisplayedTotal;     // the total the customer display shows

    // Set-up and modes
    void SetOprHint(const QString& action) override;
    void SetEditState(bool closed) override;
    void InitGrid() override;
    // InitGrid without placing the cursor: the front desk lays its grid out again under the
    // cashier's hands and puts the cursor where its settings say.
    void LayOutGrid();
    // The code column: shown at its width where codes are scanned (the front desk unless told
    // otherwise), hidden elsewhere; applied again whenever the mouse lets go of the grid.
    void SetCodeColWidth();
    void FocusFirstCell() override;
    void ApplyLossLayout();
    // 库间调拨: 源仓库 and 目的仓库 in place of the client.
    void ApplyTransferLayout();
    void eStorePos_ID2BtnClick();
    // Function menu commands and the window's hot keys Ctrl+F, Ctrl+F1 and Alt+R.
    void NHideRemainNumClick();
    void NBuyHisClick();
    void RegisterPrescription();
    bool IsHotKey(const QKeyEvent* e) const;
    bool RunHotKey(const QKeyEvent* e);
    // The front desk's sale: an empty warehouse, client type and client become "1", "01" and
    // the walk-in customer "gr001".
    void ApplyPosDefaults();
    void btnAddClick() override;
    // The next number of the date as a preview while a new document is entered.
    void PreviewNumber();
    void btnCancelClick() override;
    // 保存 (F5): the sales save with its checks and checkout (sales/out_memo_save.cpp).
    void btnOKClick() override;
    void DeleteCurrentRow() override;
    // Rows are inserted under the window's restriction.
    void InsertRowBefore() override;
    void InsertRowAfter() override;
    bool CanSelectCell(int col, int row) const override;

    // Header fields (sales/out_memo_header.cpp): the pickers and what a chosen client brings.
    // The condition on ClientType_ID that keeps internal clients out of this kind's pickers.
    QString ClientTypeFilter() const;
    void eClientType_IDBtnClick();
    void eClientType_IDChange();
    void eClient_ID2BtnClick();
    void eClient_ID2Change();
    void mClient_NameBtnClick();
    void DefaultReceiver();
    void SetClientInvoiceNo();
    // 经手人, the handlers beside it and 开票类型, as each is shown: the fields with pick lists.
    QList<TComboSMEdit*> HandlerFields() const;
    void eReceive_ManBtnClick();
    void eCo_SellerBtnClick();
    void eStorePos_IDBtnClick();
    void eStorePos_IDChange();
    // Column 7 shows the stock of the header warehouse, which every goods row takes.
    void RefreshStockColumn();
    // Column 7's caption by the warehouse field: "库存数" for one warehouse, "总库存数" for all.
    void TitleStockColumn();
    void eAmtMode_IDBtnClick();
    void eTrafficMode_IDBtnClick();
    void ShowClientDebts();
    void ShowClientRebateSum();
    // Enter in a header field moves on as the counter works; false when the field has no rule.
    bool HeaderEnter(QWidget* field);
    // The member card (sales/out_memo_card.cpp): each change of the card number looks it up,
    // unless a client picker is writing it; its terms follow a lookup or a picked client.
    bool CardLookupOff = false;
    void eLeaguer_CardChange();
    void ApplyCardTerms();
    // The member line in the return hint's place; empty: the hint as designed.
    void ShowMemberLine(const QString& line);

    // Goods entry
    void GotoNextRow() override;
    void ChooseMaterial() override;
    void FillPickedRow(int column);
    void FindMaterialByCode() override;
    // A code that finds no goods is told; it stays in its cell for correcting.
    void TellUnknownCode(const QString& code);
    void SearchByName();
    void SplitRowByStore(int row);
    // The warehouse cell's picker: the row's warehouse, its stock and reserved quantity; the
    // header takes the warehouse for the rows to come.
    void PickRowStore();
    void PickStoreCell() override { PickRowStore(); }
    // The stock-batch picker (stock out by batch) and the picker of goods the client bought
    // (returns) fill the current row.  Opened by the save's check, with the condition of the
    // batches wanted and the line after the short one: that line takes the rest.
    void PickBatchRow(const QString& extraFilter = QString(), int splitRow = -1);
    void PickSoldRow(const QString& extraFilter = QString(), int splitRow = -1);
    void FillBatchRow(const QString& extraFilter, int splitRow, bool sold);
    // After a picker filled row r: default quantity, points, totals, 保存 and the goods' remark.
    void FinishPickedRow(int r);
    void ShowGoodsRemark(const QString& goodsID);
    // A filled row's points, discount, warehouses and its stock and reserved cells.
    void PlaceRow(int r);

    // Prices and totals
    void CalcTotals() override { CalcTotals(true); }
    void CalcTotals(bool recalcRows);
    void CalcRowPoints(int row);
    // The points of a goods row from its cells as they stand, an emptied discount left empty.
    void FollowRowPoints(int row);
    // Every goods row's points, the goods' own rules read for all of them at once.
    void CalcAllRowPoints();
    void ApplyRowDiscount(int row);
    // Discount and tax for all rows (sales/out_memo_discounts.cpp).  自动算折扣 is this window's
    // own: rows derive their discount from the price typed after it.
    bool CacuAgio = false;
    void btnAgioClick();
    void SetAllDiscounts();
    void SetAllTaxRates();
    void ShowTotalDiscount();
    void cbCacuAgioClick();
    void SaveCacuAgio();
    // The amount due as the save writes it: quantity times price after discount over the rows.
    void RecalcReceivable();
    void RefreshLastPrices();
    void eoBizType_IDBtnClick();
    void eoBizType_IDChange();
    void RepriceAllRows(const QString& bizTypeID);
    void ClearRealAmtIfUnpaid();
    // Further payment modes (sales/out_memo_amt_modes.cpp): 其它 shows the grid of the other
    // modes a customer paid part of the sale in, with their amounts and remarks, saved with
    // the sale and shown again when it is reopened.
    QCheckBox* cbOtherAmtMode;
    TStringGrid* StringGridAmtMode;
    TEntryGrid* AmtModeEntry;
    QAction* NDel2;   // 删除一行 of the modes grid
    void cbOtherAmtModeClick();
    void PickOtherAmtMode();
    void NDel2Click();
    bool StringGridAmtModeKeyPress(QKeyEvent* e);
    void StringGridAmtModeKeyUp();
    // The grid's rows as the save takes them, row by row.
    QList<TOtherAmtLine> OtherAmtLines() const;
    void LoadOtherAmtModes(const QString& no);
    void ClearOtherAmtModes();
    void ShowOweAmount();
    void ShowChange();
    // The document as the window holds it, as the checks and the save take it.
    TSaleDoc SaleDocument() const;
    // The dictionary's missing sale prices from the rows, as bound statements for the save to
    // run inside its transaction (the save's own statements).
    QList<QPair<QString, QVariantList>> SaveDictPrices() const { return SaleDictPriceStatements(SaleDocument()); }
    // 打印小票 (F9): the receipt of the last saved sale.
    void btnPrintPosClick();
    // 预览打印 ('V') and 直接打印 ('P'): the print dialog of the 出库单 saved last here (or by
    // the last sale of this workstation), or of the document shown when it is not new.
    void PrintDocument(char mode) override;

    // The unit price of a new row by the business type: wholesale, lowest or retail.
    enum class PriceRule { Wholesale, Lowest, Retail };
    PriceRule BizPriceRule() const;

    // A saved document reopened (sales/out_memo_reopen.cpp): the window in the mode ('E' modify,
    // 'Q' collect debt, 'V' audit, 'F' special items, any other browse) over the document's rows
    // as V_aOutMemo gives them in row order.
    void ShowReopened(char mode, const QString& billTypeName, const QList<QSqlRecord>& rows);
    // The header and the grid from the rows, each row's loaded quantity, price and batch in the
    // hidden columns; the received amount, payment mode, date and version as loaded.
    void LoadSavedDocument(const QList<QSqlRecord>& rows);
    // The saved document brought into this window to be modified (a repair order's requisition).
    void ReopenInPlace(const QString& no);
    void eAudit_StateChange();
    // 单据清零/作废: every quantity 0, written only by 保存.
    void NZeroClick();
    bool Reopened = false;
    // A reopened document as loading left it: it is asked about only once it differs.
    TSaleDoc LoadedDocument;
    bool ChangedSinceLoaded() const override;
    QString LoadedRealAmt, LoadedAmtMode, LoadedDate;
    int LoadedVersion = -1;
    QWidget* pAudit;
    // The quotation, contract or reservation the document delivers: its kind in lPaper_No, its
    // number in ePaper_No; pPactAudit holds this link and the audit fields.
    QWidget *pPactAudit, *pPactHold;
    QLabel* lPaper_No;
    TComboSMEdit* ePaper_No;
    void ShowPaperLink(const QString& caption, const QString& number);
    void HidePaperLink();
    // The function menu's 报价单, 合同信息 and 预留单 (sales/out_memo_papers.cpp): a document
    // picked in its query fills the header and the rows it still has to deliver.  Shown or
    // hidden with 登记验方, and enabled by 新建 and disabled by 取消 with it.
    QAction *NInforOutPrice, *NInforPact, *NInforHold;
    void ShowLinkMenus(bool visible);
    void EnableLinkMenus(bool enabled);
    // The linked document, browsed in its own window.
    void ePaper_NoBtnClick();
    // The reserved quantity of row r's goods in its warehouse, the linked reservation aside.
    void ShowRowHoldNum(int r);
    QLabel *lAudit_State, *lAudit_Man, *lAudit_Date;
    QComboBox* eAudit_State;
    TComboSMEdit *eAudit_Man, *eAudit_Date;
    QAction* NZero;

    // Special rows (sales/out_memo_special_rows.cpp): 拆零 of a row's quantity or price, and
    // the service rows the freight fee and the client rebate keep in step with their fields.
    QAction *NSplitNum, *NSplitPrice;
    void NSplitNumClick();
    void NSplitPriceClick();
    void SyncFreightRow();
    void SyncRebateRow();
    void ShowRebateAmount();

    // The grid menu and the smaller commands (sales/out_memo_grid_menu.cpp).
    QAction *NSelFW, *NHoldNum, *NSupplyPrice, *NGoTo, *NPosNext, *NScoreMutiPara;
    QAction *NLoadFromIn, *NSaleMemo, *NQryToStore;
    QPushButton* btnHisPrice;   // 历次售价
    void PopupMenu1Popup();
    void NSelFWClick();
    // 积分×系数: the current row's points as a typed factor times its amount.
    void NScoreMutiParaClick();
    QString LastScoreFactor;
    // 数量×剂量(副数): every row's quantity times the doses typed.
    QAction* NDoseNum;
    void NDoseNumClick();
    QString LastDoses;
    bool askFactor(const QString& prompt, const QString& caption, QString& last, double& factor);
    // 浏览销售开票信息: the focused saved row's invoice register, in modify mode.
    QAction* NInvoiceNum;
    void NInvoiceNumClick();
    // The service-item picker: a filter (" " from the menu) lists every service; an empty one
    // only on a goods cell, searching the row's code or name when mode is -1.
    void PickServiceItem(const QString& filter, int mode);
    void FillServiceRow();
    void NHoldNumClick();
    void btnHisPriceClick();
    void N4Click();   // 供货价...
    void NGoToClick();
    void NPosNextClick();
    void NSaleMemoClick();
    void NQryToStoreClick();
    void NLoadFromInClick();
    // A category picker's goods record into a row, priced and placed as a picked row.
    void FillSelectedRow(int row, const QVariantMap& goods) override;
    // After the category picker, chosen or cancelled: the goods group's quantities over the
    // rows added, then the quantity cell, row numbers, totals and 保存.
    void TypePickerClosed(int firstRow, int added) override;

    // A clinic record's sale (sales/out_memo_recipe.cpp): the patient's client, the doctor as
    // salesperson and one row per Chinese and Western prescription row and per fee row (but the
    // two prescription fee rows, whose goods are the rows themselves), priced by the window's
    // rule or, with OutReciPrice, at the prescription's price; the saved sale names the record.
    void LoadRecipeRows(const QString& recMediNo, const QString& cnRecipeNo, const QString& westRecipeNo);
    // 导入处方&M (series 1): a clinic record picked, newest first, and its rows loaded.
    QPushButton* btnLoadRecHis;
    void btnLoadRecHisClick();
    // Row r's number and goods cells (code, name, unit, pattern, colour, origin, remark) from a
    // record of another document; gives the goods code.
    QString PutRecordGoods(int r, const QSqlRecord& row);

    // The car panel of the repair series (sales/out_memo_car.cpp): the sale is the parts
    // requisition of a repair order; a chosen order fills the car, the client and the order's
    // service items, or reopens the requisition already saved for it.
    QWidget* pCar;
    QLabel *lFix_No, *lCar_No, *lCar_Type, *lCar_KM, *lKM, *lDrawMate_Man;
    TComboSMEdit *eFix_No, *eCar_No;
    QLineEdit *eCar_Type, *eCar_KM, *eDrawMate_Man;
    QComboBox* cbFix;            // 操作...: 浏览报修单, 修改报修单
    QCheckBox* cbCarMemo;        // 详细: the panel's height
    QPushButton *btnCarFixQry, *btnPrintBan;
    void ShowRepairFields(bool visible);
    void btnCarFixQryClick();
    void eFix_NoBtnClick();
    void eCar_NoBtnClick();
    void LoadRepairOrder();
    void AddRepairItems();
    void cbFixClick(int index);
    void cbCarMemoClick();
    void btnPrintBanClick();
    // The car fields back to an order not chosen.
    void ClearCarFields();
    // The car fields of a reopened requisition, the order and plate no longer changed.
    void LoadCarFields(const QSqlRecord& first);

    // Restrictions of the operator ("ADMIN" has none).
    static bool Restricted(const char* code);

protected:
    bool SaveNewDocument(QString& savedNo) override;
    bool SaveModifiedDocument() override;
    bool DeleteSavedRow(int row) override;
    void SaveInputHistories() override;
    QString HelpText() const override;
    void gridKeyPress(QKeyEvent* e) override;
    void gridEnter() override;
    void gridKeyUp(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void focusNewDocument();
    void buildHeader();
    void buildFooter();
    QWidget* buildScoreGroup();
    void buildFunctionMenu();
    void buildRecipeImport();
    QWidget* buildCarPanel();
    void pickRepairOrder(bool byCar);
    bool carFieldKey(QObject* watched, QEvent* e);
    void buildPosParts();
    QWidget* buildAmtModeGrid();
    void watchAmtModeKeys();
    void amtModeNextRow();
    // The field the screen settings start the front desk at, focused when the window shows.
    void focusPosStart();
    // At the till the buttons an empty sale cannot use stay off until its first goods row;
    // true for such an empty sale.
    bool offerWhatTheSaleCan();
    void buildPaperMenu(QAction* before);
    void LoadPaper(const SalePaperSource& source);
    void takePaperHead(const SalePaperSource& source, const QSqlRecord& first);
    void takePaperRows(const QList<QSqlRecord>& rows);
    void buildGridMenu();
    bool identityColumn() const;
    bool clientPickerConditions(bool sellerAlways, QString& conditions);
    void takePickedClient(bool concise);
    // What a header field asks of its service row: whether it stands, and its quantity, price
    // and remark.
    struct ServiceRowFill {
        bool wanted;
        QString qty, price, remark;
    };
    void syncServiceRow(const QString& name, const ServiceRowFill& fill);
    QWidget* buildReopenParts();
    void applyReopenMode(char mode, const QString& billTypeName);
    void loadAuditFields(const QSqlRecord& first);
    void loadRows(const QList<QSqlRecord>& rows);
    void showAuditPickers(bool manButton, bool dateButton);
    void fitColumns();
    void spreadColumns(int width);
    int codeWidth(int digits) const;
    void formCreate();
    void ensureOwnKind() const;
    void fillFromGoods(int row, const QVariantList& goods, bool amountFormat);
    void setLastSalePrice(int row);
    QString priceOf(PriceRule rule, const QVariant& job, const QVariant& lowest, const QVariant& retail) const;
    // A new row's unit price: a transfer's cost or receipt price, else by the business type.
    // A new row's dictionary prices (and cost), default quantity, unit price, last sale price
    // and discount.
    void priceNewRow(int r, const QString& goods, bool withCost);
    QString unitPriceByKind(const QString& goods, const QVariant& job, const QVariant& lowest, const QVariant& retail) const;
    bool storeCondition(const QString& column, QString& condition);
    bool pickerSearchText(const QString& extraFilter, int splitRow, QString& text) const;
    QString pickerCommonFilter(const QString& storeCond) const;
    void splitShortLine(int splitRow);
    void setEveryGoodsRow(GridRole role, const QString& text);
    void calcPoints(int firstRow, int lastRow);
    void writePoints(const QList<int>& rows);
    bool shown(const QWidget* w) const;
    QString totalAgio() const;
    void clearOwnFields();
    bool frontDeskKey(int key);
};

// The window of a kind as the menu opens it: created, grid laid out, on a new document.
TOutMemo_F* OpenOutMemo(char kind, QWidget* parent = nullptr);
