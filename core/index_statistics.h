#pragma once
#include <QStringList>

// The engine plans a search through an index from the index's statistics, which it works out
// only when the index is made or when asked.  The indexes of a new database are made on empty
// tables: a shop whose goods came after its database was made keeps statistics of none, and
// the engine then plans the name-piece searches as if every index were as good as another
// (seconds for a keystroke of the goods picker at 300,000 goods).  Works out the statistics of
// the listed tables' indexes that have none while their table holds rows; a failure is logged
// (the searches stay right, only slower).  Firebird only.
void CountUncountedIndexes(const QStringList& tables);
// Those of the goods and patient-name pieces and the goods' search copies, which the pickers
// search at every keystroke: the login runs it.
void CountUncountedSearchIndexes();
