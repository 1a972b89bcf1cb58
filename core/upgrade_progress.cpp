// The upgrade's stages on the login form's bar.
#include "core/upgrade_progress.h"

#include "core/user_prompts.h"

namespace {
// Where each stage's share of the bar begins, in percent, in the order they run; a stage ends
// where the next begins.  The repairs rewrite the big tables and weigh most.
struct Share {
    UpgradeStage stage;
    int from, to;
};
constexpr Share kShares[] = {
    {UpgradeStage::Tables, 0, 15},      {UpgradeStage::Repairs, 15, 65}, {UpgradeStage::ReadThrough, 65, 85},
    {UpgradeStage::Views, 85, 90},      {UpgradeStage::Procedures, 90, 99},
};

struct Progress {
    Share share{UpgradeStage::Tables, 0, 0};
    int pieces = 0;
    int done = 0;
    int shown = 0;   // the percent the bar was moved by since the upgrade began
} progress;
}  // namespace

void BeginUpgradeStage(UpgradeStage stage, int pieces) {
    for (const Share& s : kShares)
        if (s.stage == stage) progress.share = s;
    if (stage == UpgradeStage::Tables) progress.shown = 0;
    progress.pieces = pieces;
    progress.done = 0;
}

void NextUpgradePiece(const QString& what) {
    const Share& s = progress.share;
    const int at = progress.pieces > 0 ? s.from + (s.to - s.from) * progress.done / progress.pieces : s.from;
    ++progress.done;
    if (at > progress.shown || progress.done == 1) {   // a stage's first piece shows the bar
        UserPrompts().StepLoginProgress(at - progress.shown);
        progress.shown = at;
    }
    if (!what.isEmpty()) UserPrompts().ShowLoginHint(what);
}
