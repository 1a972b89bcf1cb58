// Benchmarks work on the same fresh embedded databases as the tests.
#include "tests/support/test_database.cpp"
