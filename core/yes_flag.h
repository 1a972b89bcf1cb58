#pragma once
#include <QString>

// A switch as the database, the parameter table and the workstation files store it:
// on only when the text is "Y" (an empty or unknown text is off).
inline bool IsYes(const QString& flag) { return flag == QLatin1String("Y"); }
