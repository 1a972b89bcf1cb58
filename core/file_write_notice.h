#pragma once
#include "platform/whole_file.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>

// A settings or local file that could not be written is logged to the error log each time
// and told to the person once per file in a run: a settings save fails at every keystroke
// while the disk is full, and one box is enough.

// The person's words for a failed write of path.
QString FileWriteFailureText(const QString& path, const FileWriteResult& result);
// Logs the failure to the error log, for a caller that tells it in its own words.
void LogFileWriteFailure(const QString& path, const FileWriteResult& result);
// Logs the failure and tells it, the first time for this file in this run.
void TellFileWriteFailure(const QString& path, const FileWriteResult& result);
// At exit: writes the files a full disk put off (platform/put_off_files.h).  Those that still
// cannot be written are named in one question with what they hold: 重试 once room is made
// writes them again, and only 放弃 loses their changes (logged).
void WritePutOffFilesAtExit();
// What a file of this name holds, in its owner's words, for that question ("钱箱现金 490.00"),
// read from the content waiting to be written.  Files without words are settings.
void SetFileStakeWords(const QString& fileName, std::function<QString(const QByteArray& content)> words);
// Forgets which files were told: a new run.
void ForgetToldFileWriteFailures();

// What the writers of local files throw (core/local_files.h): the file and why, for a caller
// that tells it as the settings files are told.
struct FileWriteFailed : std::runtime_error {
    FileWriteFailed(const QString& path, const FileWriteResult& result);
    QString path;
    FileWriteResult result;
};
