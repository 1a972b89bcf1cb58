// Benchmarks work on the same fresh embedded databases as the tests.
#include "tests/support/global_state.cpp"
#include "tests/support/test_database.cpp"
// A test-started Firebird server, for the benchmarks of several workstations at once.
#include "tests/support/firebird_server.cpp"
// The flushes and renames of whole-file writes, counted where a benchmark asks.
#include "tests/support/synced_writes.cpp"
