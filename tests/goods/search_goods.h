#pragma once
#include "tests/support/sql_shortcuts.h"

// A goods item in use, of class `big`, for the goods searches to find by name and abbreviation.
inline void insertGoods(const QString& id, const QString& name, const QVariant& abbr, const QString& big = QStringLiteral("01")) {
    exec("insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
         "values(?,?,?,?,'-','01','Y')",
         {id, name, abbr, big});
}
