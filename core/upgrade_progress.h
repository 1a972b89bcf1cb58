#pragma once
#include <QString>

// The login form's bar over the schema upgrade.  Each stage of the upgrade has its share of the
// bar, as its work on a shop's data weighs; within a stage the bar moves piece by piece and the
// form names the piece at work, so that a long upgrade neither sits at the end of its bar nor
// goes quiet.  Outside a login (the menu command) nothing shows.
enum class UpgradeStage { Tables, Repairs, ReadThrough, Views, Procedures };

// The stage begins with `pieces` pieces of work ahead; the tables' stage starts the bar anew.
void BeginUpgradeStage(UpgradeStage stage, int pieces);
// A piece of the stage begins: the bar moves to its share and the form names `what` (a table,
// view or procedure; nothing new when empty).
void NextUpgradePiece(const QString& what);
