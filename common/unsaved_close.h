#pragma once
#include <functional>

// The question a window asks when it is closed over entries not yet saved,
// "数据尚未保存，要保存吗？": Yes runs `save` and keeps the window (a save that succeeds closes
// it where the window means to), Cancel keeps it, No lets it close without saving.  True only
// for No: the caller then closes and forgets the change.
bool ClosesWithoutSaving(const std::function<void()>& save);
