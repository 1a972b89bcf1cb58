/*
 * Reroutes the process's file URLs from construction to destruction, keeping only the latest path.
 */
#include "bench/opened_files.h"

#include <QDesktopServices>

// Qt looks the slot up by this string at run time, so renaming `open` still compiles.
OpenedFiles::OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
OpenedFiles::~OpenedFiles() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
void OpenedFiles::open(const QUrl& url) { last = url.toLocalFile(); }

#include "moc_opened_files.cpp"
