#pragma once
#include <QString>

// The prescription histories of one goods item or fee in the unit's clinic records, listed in the
// code picker: 中医处方历史, 西医处方历史 and 处方费用历史.  A row without goods is refused.
void ShowCnRecipeHistory(const QString& materialID, const QString& materialName);
void ShowWestRecipeHistory(const QString& materialID, const QString& materialName);
void ShowRecipeFeeHistory(const QString& materialID, const QString& materialName);
