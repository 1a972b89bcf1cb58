#include "core/environment.h"

#include "core/app_setup.h"
#include "platform/machine.h"

#include <QDir>
#include <QFileInfo>

QString GetExeBaseName(const QString& argv0) {
    const QString file = QFileInfo(argv0).fileName();
    const int dot = file.indexOf('.');
    return dot < 0 ? file : file.left(dot);
}

QString ParentFolder(const QString& path) {
    QString p = path;
    if (p.endsWith('/')) p.chop(1);
    const int slash = p.lastIndexOf('/');
    return slash < 0 ? path : p.left(slash + 1);
}

QString GetSystemDir() {
    // The Windows system folder held program-wide files; here they live under the home folder.
    return AppSetup.AppPath + QStringLiteral("System");
}

QString GetLocalIP() { return LocalIPv4Address(); }

void CheckWin9x() { AppSetup.WinType = 'N'; }
