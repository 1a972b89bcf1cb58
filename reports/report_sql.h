#pragma once
#include <QString>

// Whether an SQL fragment a caller hands a report (" and b.Material_BigType='01' ") names a
// table alias: the report then joins that table where the fragment is applied.
bool UsesAlias(const QString& fragment, const QString& alias);
