#pragma once
#include <QString>

// A copy of the fresh database at <home>Data/<dbName>.fdb with one record of a user table
// pointed past the end of its page: damage the engine's validation finds and its mend can
// take out.  A new file each time: the engine has never held it open.
QString DamagedDatabaseCopy(const QString& home, const QString& dbName);

// Marks every data page of one table (by its relation ID) in a database file no connection
// holds as a page of another kind: the engine refuses to read that table ("wrong page type")
// and reads all else.  False when the file holds no data page of the table.
bool DamageTablePages(const QString& file, int relationId);

// The same on the program's open database: its connection is closed, the table's pages marked
// and the connection opened again.  False when any step failed.
bool DamageTableOfProgramDatabase(const QString& table);
