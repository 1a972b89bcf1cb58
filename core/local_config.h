#pragma once
#include <QList>
#include <QPair>
#include <QString>

// APara.ini, the workstation's own settings (core/local_config.cpp; TDBVar reads and writes
// single keys): several keys of one section in one write of the file.  No file, no write.
void WriteAParaKeys(const QString& section, const QList<QPair<QString, QString>>& values);
