// What the start-up learns about the machine: names, folders, addresses.
#include "core/app_setup.h"
#include "core/mvars.h"
#include "platform/machine.h"

#include <QDir>
#include <QFileInfo>

QString TMVars::GetExeBaseName(const QString& argv0) {
    const QString file = QFileInfo(argv0).fileName();
    const int dot = file.indexOf('.');
    return dot < 0 ? file : file.left(dot);
}

QString TMVars::ParentFolder(const QString& path) {
    QString p = path;
    if (p.endsWith('/')) p.chop(1);
    const int slash = p.lastIndexOf('/');
    return slash < 0 ? path : p.left(slash + 1);
}

QString TMVars::GetSystemDir() {
    // The Windows system folder held program-wide files; here they live under the home folder.
    return AppSetup.AppPath + QStringLiteral("System");
}

QString TMVars::GetLocalIP() { return LocalIPv4Address(); }

QString TMVars::FirstFixedDrive() {
    // Drive letters do not exist here; the work folder default is built from the home folder.
    return QString();
}

void TMVars::CheckWin9x() { AppSetup.WinType = 'N'; }
