#pragma once
#include "core/mvars.h"
#include "tests/support/recording_dialog_host.h"

// The utility object alone, without a database: for formatting, dialogs and files.
struct UtilityObject {
    UtilityObject() { MVars = &vars; }
    ~UtilityObject() { MVars = nullptr; }
    RecordingDialogHost dialogs;
    TMVars vars;
};
