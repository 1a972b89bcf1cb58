#pragma once
#include "common/secret_hash.h"

// Passwords an older program kept in clear are replaced by their hashes all at once, and the
// database file is then rewritten, so that the clear text does not stay behind in the free
// space of the records' earlier versions.

// At login, after the schema upgrade: every operator's password still in clear is hashed;
// when any secret was replaced, now or by a run that ended before its rewrite was done, the
// database is rewritten, and the operator is told when the file may still hold the old text.
void ReplaceClearSecrets();
