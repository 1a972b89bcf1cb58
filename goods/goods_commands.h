#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TResultGrid;

// The commands the goods dictionary and the catalogue query run over the goods they list.
// Each runs in one transaction and throws SqlError after rolling back.

// The codes of every row of a goods grid, fetched to the end.
QStringList ListedGoodsCodes(TResultGrid* grid);
// Sets the use flag ("Y" in use, "S" disabled) of the goods.
void SetGoodsUseFlags(QSqlDatabase db, const QStringList& codes, const QString& flag);
// Writes each goods item's stock on hand in the unit (all its stores) into its stock column;
// service items and goods without stock get 0.
void WriteGoodsStockColumn(QSqlDatabase db, const QStringList& codes, const QString& unit);
// The short codes of the goods again from their names and generic names; the count.
int UpdateGoodsAbbreviations(QSqlDatabase db, const QString& kindFilter);
// Deletes the goods of the condition that no document uses; gives how many were kept.
int DeleteUnusedGoods(QSqlDatabase db, const QString& condition, const QVariantList& values, int& deleted);
