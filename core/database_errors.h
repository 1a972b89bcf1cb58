#pragma once
#include <QString>

// The engine speaks English; the operator is told in Chinese what is wrong with which
// database, and the engine's own words go to the error log.

// "数据库文件 <file> 不完整（长度小于应有长度）": the fault the engine's text names, about the
// database file or server address given.
QString DatabaseFaultMessage(const QString& database, const QString& engineText);
// True when the engine's text says the database file itself is damaged or cannot be read as
// a database: a fault that validation and mend may look at.
bool IsDatabaseFileFault(const QString& engineText);
