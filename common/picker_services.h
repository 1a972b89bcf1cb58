#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QLineEdit;

// The shared pickers and their services.
// Codes in use and system codes (common/code_use_checks.cpp): true = in use / may edit; a
// refusal shows its warning.  The unit, when given, limits the counts to that company unit.
bool CanEditCode(const QString& table, const QString& code);
bool CodeInUse(const QString& table, const QString& code);
bool StorePosInUse(const QString& id, const QString& comUnitID = QString());
bool SupplierInUse(const QString& id, const QString& comUnitID = QString());
bool ClientInUse(const QString& id, const QString& comUnitID = QString());
bool ComUnitInUse(const QString& id);
bool MaterialInUse(const QString& id);
bool CanEditClient(const QString& id);
// Lookup pickers (common/lookup_pickers.cpp): the choice lands in CodeResult, read by the
// lookup's field names, every field empty when nothing was chosen.  Filters are conditions each
// beginning " and ".
// People, partners and records
void PickClient(const QString& text, const QString& filter);
void PickSupplier(const QString& text, const QString& filter);
void PickStaff(const QString& text, const QString& filter);
void PickOperator(const QString& text);
void PickGroup(const QString& text);
// Distinct values typed earlier into a free-text column
void PickCoSeller(const QString& text, const QString& filter);
void PickClientSeller(const QString& text, const QString& filter);   // salespeople named on client records
void PickClientProperty(const QString& text, const QString& filter);
void PickMaterialPattern(const QString& text, const QString& filter);
void PickCreateAddr(const QString& text, const QString& filter);
// The doctors, patients, reviewers and dispensers of the clinic's prescription registrations
void PickDoctor(const QString& text, const QString& filter);
void PickSickName(const QString& text, const QString& filter);
void PickRecipeAuditMan(const QString& text, const QString& filter);
void PickRecipeSendMan(const QString& text, const QString& filter);
// Code tables
void PickAmtMode(const QString& text, const QString& filter);
void PickBizType(const QString& text, const QString& filter);
void PickOutBillType(const QString& text, const QString& filter);
void PickInBillType(const QString& text, const QString& filter);
void PickTrafficMode(const QString& text, const QString& filter);
void PickCardType(const QString& text, const QString& filter);
void PickBalanceMode(const QString& text, const QString& filter);
void PickReagentType(const QString& text, const QString& filter);
void PickStorePos(const QString& text, const QString& filter);
void PickColor(const QString& text);
void PickComUnit(const QString& text, const QString& filter);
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
void PickByTable(const QString& text, const QString& tableName);
void PickByFieldName(const QString& fieldName, const QString& text);
void PickFromList(const QString& caption, const QStringList& items);
void PickAuditState();
void PickDate(const QString& dateText, QString& result);
// Goods, stock batches and open bills (common/goods_pickers.cpp)
void PickMaterial(const QString& text, const QString& filter, char mode);
void PickMaterialBatch(const QString& text, const QString& filter);
void PickSoldBatch(const QString& text, const QString& filter);
// The middle and the small unit of goods with their retail prices (Cur_Unit, Cur_Price).
void PickMaterialSplitUnit(const QString& text, const QString& filter);
// The unit's stock-in bills, newest first (InWare_No).
void PickInWareBill(const QString& text, const QString& filter);
void PickWareNo(const QString& text, const QString& filter);
void PickMateGroup(const QString& text, const QString& filter);
// The unit's clinic records, newest first: RecMedi_No, Recipe_No, wRecipe_No, … in CodeResult.
void PickRecHis(const QString& text, const QString& filter);
// The unit's repair orders matching the filter, searched and sorted by order number
// (searchCol 3) or car number (4); the order number is field 2.
void PickRepairOrderBy(const QString& text, const QString& filter, int searchCol);
void ShowSamePatternStock(const QString& materialID, const QString& patterns);
// History lists (common/history_pickers.cpp); they ask the picker for a history through CodeResult.AskHistory
void ListInDentHistory(const QString& text, const QString& filter);
void ListInHistory(const QString& text, const QString& filter);
void ListOutHistory(const QString& text, const QString& filter);
void ListSalePriceHistory(const QString& text, const QString& filter);
void ListInPriceHistory(const QString& text, const QString& filter);
void ListServiceHistory(const QString& text, const QString& filter);
void ListOutPriceHistory(const QString& text, const QString& filter);
void ListChkHistory(const QString& text, const QString& filter);
void ListGoodsStock(const QString& text, const QString& filter);
void ListGoodsHold(const QString& text, const QString& filter);
void ShowClientBuyHistory(const QString& clientID, const QString& clientName);
void ShowSupplierHistory(const QString& supplierID, const QString& supplierName);
void ShowInDentHistory(const QString& materialID, const QString& materialName);
void ShowInHistory(const QString& materialID, const QString& materialName, const QString& storePosID);
void ShowOutHistory(const QString& materialID, const QString& materialName, const QString& storePosID);
void ShowSalePriceHistory(const QString& clientID, const QString& materialID, const QString& materialName,
                          const QString& pattern);
// The prices of the sale the operator chose in the goods' sales history; none when nothing was chosen.
struct ChosenSalePrice {
    QString retailPrice, agio, unitPrice;
};
std::optional<ChosenSalePrice> ChooseSalePriceFromHistory(const QString& clientID, const QString& materialID,
                                                          const QString& materialName, const QString& pattern);
void ShowInPriceHistory(const QString& materialID, const QString& materialName, const QString& pattern);
void ShowOutPriceHistory(const QString& materialID, const QString& materialName);
void ShowChkHistory(const QString& materialID, const QString& materialName);
void ShowRemainNum(const QString& materialID, const QString& materialName);
void ShowHoldNum(const QString& materialID, const QString& materialName);
// Input history of edit controls (common/input_history.cpp): <AppPath><name without its first letter>.emd
void SaveInputHistory(QLineEdit* edit);
void PickInputHistory(QLineEdit* edit);
void SaveKeyedInputHistory(QLineEdit* edit, const QString& key);
void PickKeyedInputHistory(QLineEdit* edit, const QString& key);
void ShowListEdit(const QString& caption, const QStringList& items, const QString& listFile,
                  const QString& currentText);
