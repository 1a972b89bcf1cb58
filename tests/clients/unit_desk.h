#pragma once
#include "core/dbvar.h"
#include "core/mvars.h"
#include "shell/main_window.h"

#include <QDate>

// The main window shown for the administrator working in `unit` on `day` (also the date the
// rows entered get).
inline void ShowMainWindowAt(const QString& unit, const QDate& day) {
    new TMain_F;
    Main_F->resize(1200, 800);
    Main_F->show();
    DBVarObj->LoadOperator("ADMIN");
    DBVarObj->CurComUnitID = unit;
    MVars->LogDate = day;
    MVars->LogDateText = MVars->InputDateText = day.toString("yyyy-MM-dd");
}
