#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// A goods item's own points rule, used when points are counted per goods: yuan per point
// (`Mate_ScoreRate`) or, failing that, points per unit sold (`Mate_ScoreFix`); neither above 0
// leaves the system-wide rate.
struct GoodsScoreRule {
    double rate = 0;
    double fixed = 0;
};

// The rules of the goods named, by goods ID (goods not found are left out), read in as few
// runs of one kept statement as the count allows: a whole document at once.  Throws SqlError.
QHash<QString, GoodsScoreRule> ReadGoodsScoreRules(const QStringList& goodsIDs);
