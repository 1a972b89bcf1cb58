#pragma once
#include <QString>

// Files holding the shop's data (database files, backups, exchange files) are read and
// written by their owner only, whatever mode the engine or the process's mask gave them.
bool KeepToOwner(const QString& path);
