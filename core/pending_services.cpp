// Services whose subsystems are still being built.  Each definition moves to its subsystem's
// folder when that subsystem lands; delete it from here in the same change.
#include "core/data_module.h"
#include "core/dbvar.h"

bool TDBVar::CheckPower(const QString&) { return false; }   // fails closed until rights exist
bool TDM_F::CheckDBStruct() { return true; }
