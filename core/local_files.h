#pragma once
#include <QString>

// One-value files, text files, file copy, paths, the clipboard and opening a file with its
// registered program.  A relative file name is taken in the home folder.  A file is written
// whole or keeps what it held; a failed write throws, naming the file and why (a full disk).
// A write a full disk put off is read back and made later (platform/put_off_files.h).

QString ReadLineFile(const QString& fileName);   // the first line, empty when there is none
void WriteLineFile(const QString& fileName, const QString& value);   // throws std::runtime_error
QString ReadTextFile(const QString& fileName);
void WriteTextFile(const QString& fileName, const QString& text);    // throws std::runtime_error
void WriteFileBytes(const QString& fileName, const QByteArray& bytes);   // throws std::runtime_error
// Adds a line, starting a new file with the header line; throws std::runtime_error.
void AppendLineFile(const QString& header, const QString& line, const QString& fileName);
// The text of a plain or rich text file; a missing file is told and gives an empty text.
QString LoadRichText(const QString& fileName);
bool CopyFiles(const QString& source, const QString& dest);
QString FixDoubleBackslash(const QString& path);
QString JoinPath(const QString& dir, const QString& name);   // empty for an empty folder
void CopyToClipboard(const QString& text);
QString PasteFromClipboard();
bool ShellOpen(const QString& fileName);
