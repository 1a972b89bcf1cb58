#pragma once
// How a save that met another workstation's change waits before it runs again (RunSave):
// the pause grows with each meeting and varies at random within its range, so stations that
// keep meeting drift apart; a save is given up only when its pauses reached kSaveGiveUpMs in
// all, and then reported with kSaveConflictMessage.
#include <QtGlobal>
#include <functional>

inline constexpr int kSaveGiveUpMs = 30000;
inline constexpr int kSaveLongestPauseMs = 256;
// The pause in milliseconds after the `met`-th meeting: between half and all of 2^met, at most
// kSaveLongestPauseMs; `random` picks where (any value).
int SaveRetryPause(int met, quint32 random);
// Tests replace the pause between the runs of a save; empty restores the sleep.
void SetSaveRetrySleep(std::function<void(int ms)> sleep);
// Tests run this right before a transaction's commit is sent (empty: nothing).
void SetBeforeSaveCommit(std::function<void()> hook);
