#pragma once
#include <QString>

// NowCasherAmt.emd in the home folder: the cash now in the till's drawer as one decimal number.
// The POS sales add to it and the shift handover sets it to what stays in the drawer; each
// writer replaces the whole file at once and only after its change is committed.

// The file's line as it stands: empty when there is no file.
QString DrawerCashText();
// The cash as a number: a missing file, an empty line or a text that is no number give 0.
double DrawerCash();
// Replaces the line; throws std::runtime_error when the file cannot be written.
void SetDrawerCash(const QString& text);
// The cash after a sale (added) or a change of a saved one (the difference).
void AddShiftCash(double realAmt);
