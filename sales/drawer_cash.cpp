// The drawer cash file of the front desk.
#include "sales/drawer_cash.h"

#include "common/value_format.h"
#include "core/file_write_notice.h"
#include "core/local_files.h"

namespace {
const QString kDrawerFile = QStringLiteral("NowCasherAmt.emd");

// Unwritten at exit, the drawer file is the cash the shift handover counts on.
const bool stakeNamed = [] {
    SetFileStakeWords(kDrawerFile, [](const QByteArray& content) {
        const double cash = StrToFloatSafe(QString::fromUtf8(content).section('\n', 0, 0).trimmed().remove(','));
        return QStringLiteral("钱箱现金 %1，交班要用").arg(cash, 0, 'f', 2);
    });
    return true;
}();
}

QString DrawerCashText() { return ReadLineFile(kDrawerFile); }

double DrawerCash() { return StrToFloatSafe(DrawerCashText().remove(',')); }

void SetDrawerCash(const QString& text) { WriteLineFile(kDrawerFile, text); }

void AddShiftCash(double realAmt) { SetDrawerCash(QString::number(DrawerCash() + realAmt, 'g', 15)); }
