#pragma once
#include <QString>

// A copy of the fresh database at <home>Data/<dbName>.fdb with one record of a user table
// pointed past the end of its page: damage the engine's validation finds and its mend can
// take out.  A new file each time: the engine has never held it open.
QString DamagedDatabaseCopy(const QString& home, const QString& dbName);
