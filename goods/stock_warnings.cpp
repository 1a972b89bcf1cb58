// The stock-shortage and validity warnings.  Their report window is not built yet: asked for,
// each says so.  At login (mode 'N') each runs only when its parameter asks for it.
#include "core/sys_para.h"
#include "core/not_provided.h"
#include "core/vxvar.h"

void TVxVar::StockWarning(const QString&, const QString&, const QString&, const QString&, char mode) {
    if (mode == 'N' && SysPara.AutoWarn != QLatin1String("Y")) return;
    ShowNotProvided(QStringLiteral("库存预警"));
}

void TVxVar::ValidDateWarning(const QString&, const QString&, const QString&, const QString&, const QString&,
                              const QString&, char mode) {
    if (mode == 'N' && SysPara.AutoValidDateWarn != QLatin1String("Y")) return;
    ShowNotProvided(QStringLiteral("有效期预警"));
}
