/*
 * Hands a path to the desktop as a file URL, so that '#' or '%' stays part of the name.
 */
#include "platform/desktop_open.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenWithDesktop(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
