#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

class SqlTransaction;
class TResultGrid;

// The services of goods and stock.
// A stock check reopened in its entry window, shown modally (goods/stock_check_window.cpp):
// 'E' modify, any other letter browse.  True when the window saved it.
bool ReopenChkIn(char mode, const QString& chkNo);
// The in-and-out history of a goods row (goods/in_out_history.cpp).
void ShowInOutHistory(const QString& materialID, const QString& materialName, const QString& storePosID);

// Stock and held quantities (goods/stock_queries.cpp): display text of the current unit;
// false after a failed query has been reported (the quantity is then empty, never "0").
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
QString ExpireHoldsSql();
bool ExpireHolds();
void CheckDateText(const QString& text, QString& result);

// Goods codes, stores and classes (goods/goods_code_records.cpp): false after a reported failure.
bool FindOrAddColor(const QString& colorName, QString& colorID);
bool FindOrAddMaterialUnit(const QString& unitName, QString& unitID);
bool EnsureMainStore(const QString& unit);
void EnsureMainStore(SqlTransaction& tx, const QString& unit);   // inside the caller's save
bool EnsureMaterialClass(const QString& bigTypeID);
// The code change of the grid's current goods row, administrator only (goods/goods_code_change.cpp);
// true when changed: the grid is then reopened on the goods.
bool ChangeMaterialID(TResultGrid* grid);
// The valid-until date from the production date and the goods' validity (goods/validity_dates.cpp).
bool ValidDateOf(const QString& productionDate, const QString& goodsID, QString& validDate);
// The quantities of the goods group the picker chose, by goods ID; the choice is taken
// (goods/goods_groups.cpp).  False when there is nothing to apply.
bool TakeMateGroupNums(QHash<QString, QVariant>& nums);
// Stock tables (goods/stock_tables.cpp).
void FillEmptyBillTypes(char kind);
QString FillEmptyBillTypesSql(char kind);   // its SQL Server text
