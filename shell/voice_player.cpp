// The voice prompt of the front desk: espeak-ng speaks the text when it is installed; without
// it nothing is spoken.  Started directly with the text as one argument, never through a shell.
#include "platform/pos_devices.h"
#include "shell/shell_services.h"

#include <QStandardPaths>

bool PlayVoice(const QString& text) {
    const QString player = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (player.isEmpty()) return false;
    return StartProgramDetached(player, {QStringLiteral("-v"), QStringLiteral("cmn"), text});
}
