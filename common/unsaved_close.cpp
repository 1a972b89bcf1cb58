/*
 * Turns the answer to a three-way question about unsaved entries into leave to close.
 */
#include "common/unsaved_close.h"

#include "common/message_boxes.h"
#include "platform/dialog_host.h"

bool ClosesWithoutSaving(const std::function<void()>& save) {
    switch (AskYesNoCancel(QStringLiteral("数据尚未保存，要保存吗？"))) {
    case IDYES: save(); return false;
    case IDNO: return true;
    default: return false;
    }
}
