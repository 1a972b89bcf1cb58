// The drawer cash file of the front desk.
#include "sales/drawer_cash.h"

#include "common/value_format.h"
#include "core/local_files.h"

namespace {
const QString kDrawerFile = QStringLiteral("NowCasherAmt.emd");
}

QString DrawerCashText() { return ReadLineFile(kDrawerFile); }

double DrawerCash() { return StrToFloatSafe(DrawerCashText().remove(',')); }

void SetDrawerCash(const QString& text) { WriteLineFile(kDrawerFile, text); }

void AddShiftCash(double realAmt) { SetDrawerCash(QString::number(DrawerCash() + realAmt, 'g', 15)); }
