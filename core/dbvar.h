#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QComboBox;
class QLineEdit;
class TReport;
class TResultGrid;
class SqlTransaction;
class QWidget;

// The database-and-function object: configuration, dialect builders, rights, openers,
// document services and print dispatch.  One instance, global DBVarObj.
class TDBVar : public QObject {
    Q_OBJECT
public:
    explicit TDBVar(QObject* owner = nullptr);

    QString CurComUnitID;

    // --- Shell state: set by the openers before a form is shown
    bool DataChanged = false;
    QString UseFlagFilter = QStringLiteral("  and ( (Use_Flag = 'Y') or (Use_Flag = '使用') ) ");
    QString BadGoodsNoMsg;
    QString DefBatchNo;
    char OutBillKind = 'N';
    char InBillKind = 'N';
    QString CurClientTypeID;
    bool BringBack = false;
    bool LoginProgress = false;
    bool PrintDirect = false;

    // --- Local configuration (APara.ini, <ExeName>.ini)
    void LoadStartupConfig();
    void SaveStartupConfig();
    bool SaveServerName();
    QString ReadAParaHold(const QString& key, const QString& def) const;
    QString ReadAPara(const QString& section, const QString& key, const QString& def) const;
    void WriteAParaHold(const QString& key, const QString& value) const;
    void WriteAPara(const QString& section, const QString& key, const QString& value) const;
    QString AParaPath() const;
    QString ExeIniPath() const;

    // --- System parameters and version check
    void LoadSysParams();
    void LoadPosDisplayKeys();
    void ApplyDigitFormats();
    void SetNumberFormats() { ApplyDigitFormats(); }
    int CheckVersion();   // 1 when the program must stop
    // The statement that stores one parameter, values quoted, for a batch run by ExecSql.
    void ParaSaveSql(const QString& paraID, const QString& value, QString& sql) const;
    // Stores parameters at once, values bound, all in one transaction.
    bool ParaSave(const QList<QPair<QString, QString>>& idsAndValues);
    bool ParaSave(const QString& paraID, const QString& value) { return ParaSave({{paraID, value}}); }
    void ParaSave(SqlTransaction& tx, const QString& paraID, const QString& value);   // throws SqlError

    // --- Rights
    bool CheckPower(const QString& code);

    // --- Codes in use and system codes (true = in use / may edit; a refusal shows its warning).
    // The unit, when given, limits the counts to that company unit.
    bool CanEditCode(const QString& table, const QString& code);
    bool CodeInUse(const QString& table, const QString& code);
    bool StorePosInUse(const QString& id, const QString& comUnitID = QString());
    bool SupplierInUse(const QString& id, const QString& comUnitID = QString());
    bool ClientInUse(const QString& id, const QString& comUnitID = QString());
    bool ComUnitInUse(const QString& id);
    bool MaterialInUse(const QString& id);
    bool EarnTypeInUse(const QString& id);
    bool PayTypeInUse(const QString& id);
    bool CanEditClient(const QString& id);

    // --- Operators and the logged-in operator (shell)
    bool CheckOwnData(const QString& inputMan);
    void LoadOperator(const QString& operatorID);
    void LoadDefaultComUnit();
    void ShowCurComUnit();   // the current unit into the main window
    void ShowOperatorPanel();
    void ShowNaviComUnit();  // the current unit on the navigator, when there is one (admin)
    // After a restore or an account-set switch opened other data: the main window's unit is
    // emptied and chosen again, the navigator, model panel and menu set up again.
    void ReloadAfterDatabaseChange();

    // --- Login progress on the login form (shell)
    void StepLoginProgress(int step);
    void ShowLoginHint(const QString& text);
    void HideLoginProgress();

    // --- Main window: function caption, progress bar, status bar, window lock (shell)
    void LockMainWindowUpdate();
    void UnlockWindowUpdate();
    bool OtherChildrenOpen();
    void SetFunctionCaption(const QString& title);
    void ShowFunctionCaption(const QString& title);
    void ClearFunctionCaption();
    void ClearFunctionCaptionOf(const QString& title);
    void ShowBusyCaption(const QString& text);
    void StepProgress(int step);
    void SetProgress(int position);
    void HideProgress();
    void ShowServerPanel();
    // The voice player (snd/dowav in the home folder) speaks the text; false when it is missing.
    bool PlayVoice(const QString& text);
    void ShowSysModelPanel();

    // --- Main menu (shell)
    void SetupMainMenu();

    // --- Function-window openers (shell/function_openers.cpp): the window of a registered
    // class in its role, single-instance unless said otherwise; nullptr when none opened.
    // Any opener of the tables by name ("OpenQryShouldGet"); the caption for those titled by their caller.
    QWidget* OpenFunctionWindow(const QString& opener, QWidget* caller, const QString& caption = QString());
    QWidget* OpenQryClient(QWidget* caller);
    QWidget* OpenQrycSupplierCom(QWidget* caller);
    QWidget* OpenQryClientBirth(QWidget* caller);
    QWidget* OpenCarFixQryWarn(QWidget* caller);
    QWidget* OpenCaculator();
    // A new window at every call, titled by InBillKind or OutBillKind.
    QWidget* OpenQryBillIn(QWidget* caller);
    QWidget* OpenQryAuditor(QWidget* caller);
    QWidget* OpenQryBillOut(QWidget* caller);
    QWidget* OpenQryOutMemo(QWidget* caller);
    // Modal views of the rows linked to a stock-in row; nothing for a blank row number.
    void OpenLinkedQryOutMemo(const QString& title, const QString& row, const QString& inWareNo);
    void OpenLinkedQryAuditor(const QString& title, const QString& row, const QString& inWareNo);
    // Modal views of the rows a condition names (" and ..."), the unit's only.
    void OpenLinkedQryOutMemoWhere(const QString& title, const QString& condition);
    void OpenLinkedQryAuditorWhere(const QString& title, const QString& condition);
    void OpenLinkedCarFixQry(const QString& fixNo);
    void OpenFixPrizeOfMan(const QString& worker, const QString& condition);   // every worker when empty
    void OpenLinkedQrybSettle(const QString& outNo);
    void OpenLinkedQryBillOut(const QString& outNo);
    // The income and expense queries in a role ("OpenQrySupplierGetLink"), narrowed by a filter
    // (" and ..."; empty: the design query).
    QWidget* OpenRoleQuery(const QString& opener, const QString& filter, QWidget* caller);
    // The daily money query: a new window at every call, titled by the caller.
    QWidget* OpenQryMoneyDay(const QString& caption);
    // Modal tools.
    void OpenPosBillQry();
    void NewCarFix();
    void OpenPriceSet();
    void OpenFWPriceSet();
    void OpenRecModal();
    void OpenBeginDayRpt(bool skipZero);   // leave out goods whose quantity sums to zero
    void ShowQryScore(const QString& clientID);

    // --- Purchase orders reopened in their window, shown modally (purchase/purchase_order_window.cpp):
    // 'E' modify, any other letter browse; the stock-in straight from the order.
    void ReopenInDent(char mode, const QString& inDentNo);
    void ReopenInDentToStockIn(const QString& inDentNo);
    // A stock-in document reopened in its window, shown modally (purchase/stock_in_window.cpp):
    // 'E' modify, 'V' audit, 'F' special items, 'C' price adjustment, any other letter browse.
    void ReopenInMemo(char mode, const QString& inWareNo);
    // A stock check reopened in its entry window, shown modally (goods/stock_check_window.cpp):
    // 'E' modify, any other letter browse.  True when the window saved it.
    bool ReopenChkIn(char mode, const QString& chkNo);

    // --- Lookup pickers (common/lookup_pickers.cpp): the choice lands in CodeResult, read by
    // the lookup's field names, every field empty when nothing was chosen.  Filters are conditions each beginning " and ".
    // People, partners and records
    void PickClient(const QString& text, const QString& filter);
    void PickClientDetail(const QString& text, const QString& filter);
    void PickClientForEdit(const QString& text, const QString& filter);
    void PickSupplier(const QString& text, const QString& filter);
    void PickSupplierForEdit(const QString& text, const QString& filter);
    void PickStaff(const QString& text, const QString& filter);
    void PickOperator(const QString& text);
    void PickOperatorWithGroup(const QString& text, const QString& filter);
    void PickGroup(const QString& text);
    void PickCarPre(const QString& text, const QString& filter);
    void PickClientVisit(const QString& text, const QString& filter);
    void PickTrainRec(const QString& text, const QString& filter);
    void PickNotQuaMedi(const QString& text, const QString& filter);
    void PickStoreRec(const QString& text, const QString& filter);
    void PickEquipment(const QString& text, const QString& filter);
    void PickInWareBill(const QString& text, const QString& filter);
    void PickRecHis(const QString& text, const QString& filter);
    void PickCarFix(const QString& text, const QString& filter, int searchCol);
    void PickCarNo(const QString& text, const QString& filter);
    // Distinct values typed earlier into a free-text column
    void PickCoSeller(const QString& text, const QString& filter);
    void PickDoctor(const QString& text, const QString& filter);
    void PickSickName(const QString& text, const QString& filter);
    void PickRecipeAuditMan(const QString& text, const QString& filter);
    void PickRecipeSendMan(const QString& text, const QString& filter);
    void PickClientProperty(const QString& text, const QString& filter);
    void PickClientSeller(const QString& text, const QString& filter);
    void PickMaterialPattern(const QString& text, const QString& filter);
    void PickCreateAddr(const QString& text, const QString& filter);
    // Code tables
    void PickAmtMode(const QString& text, const QString& filter);
    void PickBizType(const QString& text, const QString& filter);
    void PickOutBillType(const QString& text, const QString& filter);
    void PickInBillType(const QString& text, const QString& filter);
    void PickTrafficMode(const QString& text, const QString& filter);
    void PickCardType(const QString& text, const QString& filter);
    void PickReagentType(const QString& text, const QString& filter);
    void PickStorePos(const QString& text, const QString& filter);
    void PickColor(const QString& text);
    void PickFixMode(const QString& text);
    void PickBalanceMode(const QString& text);
    void PickComUnit(const QString& text, const QString& filter);
    void PickMaterialSplitUnit(const QString& text, const QString& filter);
    void PickCity(const QString& provinceID, const QString& text);
    void PickBigType(const QString& text, const QString& filter);
    void PickMidType(const QString& text, const QString& filter);
    void PickTinyType(const QString& text, const QString& filter);
    void PickMateKind(const QString& text, const QString& filter);
    void PickSelfDefKind(const QString& text, const QString& filter);
    void PickMediKind(const QString& text, const QString& filter);
    void PickClientType(const QString& text, const QString& filter);
    void PickCertifiType(const QString& text, const QString& filter);
    void PickSupplyType(const QString& text, const QString& filter);
    void PickMaterialUnit(const QString& text, const QString& filter);
    void PickPayType(const QString& text, const QString& filter);
    void PickEarnType(const QString& text);
    void PickTwoColumns(const QString& sql, const QString& field1, const QString& field2, const QString& caption1,
                        const QString& caption2, QString& text);
    void PickThreeColumns(const QString& sql, const QString& field1, const QString& field2, const QString& field3,
                          const QString& caption1, const QString& caption2, const QString& caption3, QString& text);
    void PickFourColumns(const QString& sql, const QString& field1, const QString& field2, const QString& field3,
                         const QString& field4, const QString& caption1, const QString& caption2,
                         const QString& caption3, const QString& caption4, QString& text);
    void PickByTable(const QString& text, const QString& tableName);
    void PickByFieldName(const QString& fieldName, const QString& text);
    void PickFromList(const QString& caption, const QStringList& items);
    void PickAuditState();
    void PickDate(const QString& dateText, QString& result);
    // Goods, stock batches and open bills (common/goods_pickers.cpp)
    void PickMaterial(const QString& text, const QString& filter, char mode);
    void PickMaterialBatch(const QString& text, const QString& filter);
    void PickSoldBatch(const QString& text, const QString& filter);
    void PickStockBatch(const QString& text, const QString& filter);
    void PickDebtOutBill(const QString& text, const QString& filter);
    void PickWareNo(const QString& text, const QString& filter);
    void PickMateGroup(const QString& text, const QString& filter);
    void PickFixMan(const QString& text, const QString& filter);
    void PickSupplierPay(const QString& text);
    void ShowSamePatternStock(const QString& materialID, const QString& patterns);
    // History lists (common/history_pickers.cpp); they ask the picker for a history through CodeResult.AskHistory
    void ListInDentHistory(const QString& text, const QString& filter);
    void ListInHistory(const QString& text, const QString& filter);
    void ListOutHistory(const QString& text, const QString& filter);
    void ListSalePriceHistory(const QString& text, const QString& filter);
    void ListInPriceHistory(const QString& text, const QString& filter);
    void ListServiceHistory(const QString& text, const QString& filter);
    void ListOutPriceHistory(const QString& text, const QString& filter);
    void ListCarFixHistory(const QString& text, const QString& filter);
    void ListChkHistory(const QString& text, const QString& filter);
    void ListGoodsStock(const QString& text, const QString& filter);
    void ListGoodsHold(const QString& text, const QString& filter);
    // History commands of the entry forms and query windows
    void ShowInOutHistory(const QString& materialID, const QString& materialName, const QString& storePosID);  // goods/
    void ShowClientBuyHistory(const QString& clientID, const QString& clientName);
    void ShowSupplierHistory(const QString& supplierID, const QString& supplierName);
    void ShowInDentHistory(const QString& materialID, const QString& materialName);
    void ShowInHistory(const QString& materialID, const QString& materialName, const QString& storePosID);
    void ShowOutHistory(const QString& materialID, const QString& materialName, const QString& storePosID);
    void ShowSalePriceHistory(const QString& clientID, const QString& materialID, const QString& materialName,
                              const QString& pattern);
    void ShowInPriceHistory(const QString& materialID, const QString& materialName, const QString& pattern);
    void ShowOutPriceHistory(const QString& materialID, const QString& materialName);
    void ShowCarFixHistory(const QString& materialID, const QString& materialName);
    void ShowChkHistory(const QString& materialID, const QString& materialName);
    void ShowRemainNum(const QString& materialID, const QString& materialName);
    void ShowHoldNum(const QString& materialID, const QString& materialName);
    void ShowCnRecipeHistory(const QString& materialID, const QString& materialName);
    void ShowRecipeFeeHistory(const QString& materialID, const QString& materialName);
    void ShowWestRecipeHistory(const QString& materialID, const QString& materialName);
    // Input history of edit controls (common/input_history.cpp): <AppPath><name without its first letter>.emd
    void SaveInputHistory(QLineEdit* edit);
    void PickInputHistory(QLineEdit* edit);
    void SaveKeyedInputHistory(QLineEdit* edit, const QString& key);
    void PickKeyedInputHistory(QLineEdit* edit, const QString& key);
    void ShowListEdit(const QString& caption, const QStringList& items, const QString& listFile,
                      const QString& currentText);

    // --- Certificate audit states (gsp/cert_audit.cpp)
    void RefreshCertAudit(int kind);   // 0 suppliers and clients, 1 suppliers, 2 clients

    // --- Record editors, opened modally in a mode: 'A' new, 'E' modify, 'D' nothing (config)
    void EditStaff(char mode, const QString& stuffID);
    void EditClient(char mode, const QString& filter, const QString& clientTypeID);
    void EditSupplier(char mode, const QString& filter, const QString& level);
    void EditMaterial(char mode, const QString& filter, char kind);
    void EditMateGroup(char mode, const QString& filter);
    void OpenWareIni(char kind);
    void OpenStuffQry(QWidget* caller);
    void OpenQrycComUnit(QWidget* caller);
    // The code-table editors: mode as above, blank for the full editor (config)
    void EditMaterialUnit(char mode, const QString& code);
    void EditColor(char mode, const QString& code);
    void EditEarnType(char mode, const QString& code);
    void EditPayType(char mode, const QString& code);
    void EditAmtMode(char mode, const QString& code);
    void EditTrafficMode(char mode, const QString& code);
    void EditFixMode(char mode, const QString& code);
    void EditBalanceMode(char mode, const QString& code);
    void EditSupplyType(char mode, const QString& code);
    void EditBizType(char mode, const QString& code);
    void EditCardType(char mode, const QString& code);
    void EditClientType(char mode, const QString& code);
    void EditReagentType(char mode, const QString& code);
    void EditMateKind(char mode, const QString& code);
    void EditSelfDefKind(char mode, const QString& code);
    void EditMediKind(char mode, const QString& code);
    void EditStorePos(char mode, const QString& code);
    void AddBigType();
    void AddMidType(const QString& bigTypeID);
    void AddTinyType(const QString& bigTypeID, const QString& midTypeID);

    // --- Emptying the business tables in the caller's transaction; 'M' adds the goods (config)
    void ClearBusinessTables(SqlTransaction& tx, char mode);
    // The data-clearing dialog, on the database server only; 'I' opens its 清库 page (admin)
    void OpenClearDB(const QString& caption, char mode);

    // --- Exchange files, code clearing and series conversion (config/)
    void OpenCodeExport();
    void OpenSysTableExport();
    bool ImportCodeFile();   // true when a file was chosen and run (the caller reloads)
    bool ClearCodes();       // true when the codes were cleared

    // --- Backup and the SQL Server log (config)
    bool BackupDatabase(const QString& fileName, bool report);
    void ShrinkLogFile();

    // --- Dialect words and builders
    void SetSQLLang();
    void SqlSubstrArgs(const QString& expr, const QString& start, const QString& length, QString& out) const;
    void SqlCast(const QString& expr, const QString& typeName, QString& out) const;
    void SqlDateChar(const QString& length, const QString& expr, QString& out) const;
    void SqlDatePart(const QString& part, const QString& expr, QString& out) const;
    void SqlLenFunc(QString& out) const;
    void SqlNumCast(const QString& expr, QString& sql);   // a quantity at the set number of decimals

    // --- Document numbering (core/numbering.cpp): texts that yield the next value in the dialect
    QString CurComUnitName;
    QString LeaguerCardPre;
    void LoadNumberFormats();   // the current unit's, into CompanyInfor; registers every unit's
    // Registers what every unit's stored formats say (sNoFormat), where the numbering
    // procedures read them; run wherever formats are saved.
    void RegisterNumberFormats(SqlTransaction& tx);
    QString NewOutBaseNoSql(const QDate& date);
    QString NewInWareNoSql(const QString& unit, bool withSelect, const QDate& date);
    QString NewInWareNoISql(const QString& unit, const QDate& date);
    QString NewPactNoSql(const QDate& date);
    QString NewClientPactNoSql(const QString& clientID, const QDate& date);
    QString NewHoldNoSql(const QDate& date);
    QString NewPriceNoSql(const QDate& date);
    QString NewChkNoSql(const QDate& date);
    QString NewInDentNoSql(const QDate& date);
    QString NewReceiptNoSql(const QDate& date);
    QString NewCareNoSql(const QDate& date);
    QString NewFixNoSql(const QString& clientTypeName, const QDate& date);
    QString NewFixYearNoSql(const QDate& date);
    QString NewClientIDSql(const QString& clientTypeID, bool withSelect);
    QString NewCardNoSql(const QString& cardTypeID, const QString& clientTypeID);
    QString NewSupplierIDSql(bool withSelect);
    QString NewSupplySelfIDSql(const QString& supplyTypeID, const QString& provinceID, bool withSelect);
    QString NewMaterialIDSql(const QString& categoryPrefix);
    QString NewColorIDSql();
    QString NewMaterialUnitIDSql();
    // Inside a saving transaction: the value of a numbering procedure (P_GetMaxNo_Out, …),
    // taken through the counter of its unit and kind so that no other station gets it.
    // Throws SqlError, also when the procedure yields no value.
    QString TakeNumber(SqlTransaction& tx, const QString& procedure, const QVariantList& args);
    // An integer row key (Order_ID, List_No, LogID …): one above the unit's largest, taken the
    // same way.
    qint64 TakeRowKey(SqlTransaction& tx, const QString& unit, const QString& kind, const QString& table,
                      const QString& column);

    // --- Operation log (core/operation_log.cpp): one sLog row per line of MVars->LogList
    void WriteOpLog(SqlTransaction& tx, const QString& action);   // in the change's own transaction
    bool WriteOpLog(const QString& action);                       // alone, all lines or none
    QString OpLogSqlServerText(const QString& action);

    // --- Stock and held quantities (goods/stock_queries.cpp): display text of the current unit;
    // false after a failed query has been reported (the quantity is then empty, never "0")
    bool GetRemainNum(const QString& goods, const QString& store, QString& qty);
    bool GetBatchRemainNum(const QString& goods, const QString& store, const QString& batch, QString& qty);
    bool GetRemainNumWhere(const QString& goods, const QString& store, const QString& batch, const QString& extra,
                           QString& qty);
    bool GetRemainNumAmt(const QString& goods, const QString& store, QString& qty, QString& amt);
    bool GetInRowOutNum(const QString& goods, const QString& row, const QString& inWareNo, QString& qty);
    bool GetInRowRemainNum(const QString& goods, const QString& row, const QString& inWareNo, QString& qty);
    bool GetRemainNumAtDate(bool withAmt, QString& qty, QString& amt, const QString& dateText, const QString& goods,
                            const QString& store, const QString& row, const QString& inWareNo, const QString& batch);
    bool GetHoldNum(const QString& goods, const QString& store, const QString& ownHoldNo, const QString& caption,
                    QString& qty);
    QString ExpireHoldsSql() const;
    bool ExpireHolds();
    void CheckDateText(const QString& text, QString& result);

    // --- Records found by name or created, and fixed records; the finders return false after
    // reporting a failure, and then give no ID.  Clients (clients/client_records.cpp):
    bool FindOrAddClient(const QString& clientTypeID, const QString& clientName, QString& clientID);
    bool FindOrAddCarClient(const QString& clientTypeID, const QString& clientName, const QString& tel,
                            const QString& carType, const QString& carNo, const QString& address, const QString& seller,
                            QString& clientID);
    bool EnsurePersonalClient();
    bool EnsureLossClient(const QString& clientName);   // "matebad001" of loss reports
    void LossClientRow(SqlTransaction& tx, const QString& unit, const QString& clientName) const;
    void DueDateFilter(const QString& field, int days, QString& condition);
    // Suppliers (purchase/supplier_records.cpp):
    bool FindOrAddSupplier(const QString& unit, const QString& supplierName, QString& supplierID);
    bool EnsureOpeningSupplier(const QString& unit);
    // Goods codes, stores and classes (goods/goods_code_records.cpp):
    bool FindOrAddColor(const QString& colorName, QString& colorID);
    bool FindOrAddMaterialUnit(const QString& unitName, QString& unitID);
    bool EnsureMainStore(const QString& unit);
    void EnsureMainStore(SqlTransaction& tx, const QString& unit);   // inside the caller's save
    bool EnsureMaterialClass(const QString& bigTypeID);
    // The code change of the grid's current goods row, administrator only (goods/goods_code_change.cpp);
    // true when changed: the grid is then reopened on the goods.
    bool ChangeMaterialID(TResultGrid* grid);
    // Service items (repair/service_items.cpp):
    bool FindOrAddServiceItem(const QString& itemName, QString& goodsID);
    bool EnsureServiceClass();

    // --- Payment state of a document (finance/amount_modes.cpp)
    void OutAmtModeSql(const QString& outBaseNo, const QString& due, const QString& paid, QString& sql);
    void InAmtModeSql(const QString& inWareNo, const QString& due, const QString& paid, QString& sql);

    // --- Small document services; after a reported failure of a query: false, and the result
    // left as it was.
    bool GetLastSalePrice(const QString& clientID, const QString& goodsID, QString& price);      // sales/sale_prices.cpp
    bool ValidDateOf(const QString& productionDate, const QString& goodsID, QString& validDate);  // goods/validity_dates.cpp
    // Takes the invoice-list print number to print with and stores the next one, in one locked
    // transaction; false after a reported failure (finance/invoice_print_no.cpp).
    bool TakeInvoiceListPrintNo(QString& number);
    bool NextInvoiceListPrintNo();                                                              // finance/invoice_print_no.cpp
    bool ClearClientScore(const QString& clientID);                                             // clients/client_score.cpp
    // The quantities of the goods group the picker chose, by goods ID; the choice is taken
    // (goods/goods_groups.cpp).  False when there is nothing to apply.
    bool TakeMateGroupNums(QHash<QString, QVariant>& nums);
    // Stock tables (goods/stock_tables.cpp)
    void FillEmptyBillTypes(char kind);
    QString FillEmptyBillTypesSql(char kind) const;   // its SQL Server text
    void RemainNumTableSql(QString& sql) const;

    // --- Print dispatch (printing/): the print entry of every document kind, and the services
    // that the bill print routines share.
    void PrintBill(const QString& kind, const QString& sql, const QString& billNo, const QString& clientTypeName, char mode);
    void PrintItemFilter(QString& clause) const;
    void ApplyPageMargins(TReport& report) const;
    void AddRichTextLine(QString& richText, const QString& line) const;
    void CopyComboItems(QComboBox* source, QComboBox* dest) const;
    // The stock quantity list of the stock on hand (reports/stock_list.cpp): filter begins with
    // " and ", having follows the grouping; emptyMessage 'Y' says when nothing qualifies.
    void PrintStockNumTable(const QString& storeName, const QString& maker, const QString& date, const QString& filter,
                            const QString& having, char emptyMessage, bool selfNo);

private:
    bool remainNum(const QString& goods, const QString& store, const QString& batch, const QString& extra, bool withAmt,
                   QString& qty, QString& amt);
    void amtModeSql(const QString& table, const QString& column, const QString& no, const QString& due, const QString& paid,
                    QString& sql);
};

extern TDBVar* DBVarObj;
