#include "common/unsaved_close.h"

#include "core/mvars.h"
#include "platform/dialog_host.h"

bool ClosesWithoutSaving(const std::function<void()>& save) {
    switch (MVars->AskYesNoCancel(QStringLiteral("数据尚未保存，要保存吗？"))) {
    case IDYES: save(); return false;
    case IDNO: return true;
    default: return false;
    }
}
