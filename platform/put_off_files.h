#pragma once
#include "platform/whole_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Settings and one-value files whose write a full disk put off.  Their new content stays here,
// is what their readers get in place of the file's, and is written by the next write of the
// same file or by WritePutOffFiles() at exit: a drawer's cash or a last sale's number is never
// lost to a disk that filled up for a while.

// Writes the file whole (whole_file.h); on a full disk the content is kept for a later write.  A
// file that already holds the bytes is left alone.
FileWriteResult WriteOrPutOff(const QString& path, const QByteArray& bytes);
// The content a full disk put off for path, if any.
std::optional<QByteArray> PutOffContent(const QString& path);

struct PutOffFailure {
    QString path;
    FileWriteResult result;
};
// Writes every file put off; those that still cannot be written are given back (and kept).
QList<PutOffFailure> WritePutOffFiles();
// Drops what is put off without writing it: a new run.
void ForgetPutOffFiles();
