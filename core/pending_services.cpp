// Services whose subsystems are still being built.  Each definition moves to its subsystem's
// folder when that subsystem lands; delete it from here in the same change.
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/vxvar.h"

void TDBVar::SetupMainMenu() {}
void TVxVar::StockWarning(const QString&, const QString&, const QString&, const QString&, char) {}
void TVxVar::ValidDateWarning(const QString&, const QString&, const QString&, const QString&, const QString&,
                              const QString&, char) {}
bool TDBVar::BackupDatabase(const QString&, bool) { return false; }
void TDBVar::ShrinkLogFile() {}
