// The voice prompt of the front desk: an optional player program in the home folder.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "platform/pos_devices.h"
#include "shell/shell_services.h"

#include <QFileInfo>

bool PlayVoice(const QString& text) {
    const QString player = AppSetup.AppPath + QStringLiteral("snd/dowav");
    if (!QFileInfo::exists(player)) return false;
    StartProgramDetached(player, {text});
    return true;
}
