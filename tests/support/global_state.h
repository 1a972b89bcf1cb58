#pragma once
#include "core/app_setup.h"
#include "core/sql_lang.h"

// Puts every piece of program-wide state back as a fresh process has it: the start-up
// settings, parameters, logged-in operator, number formats, picker result, print options,
// SQL words, application title, the registered editors and windows, and the test hooks of
// the platform layer.  Run before and after every test, so that no test sees what another
// one left.
void ResetGlobalState();

// SQL Server mode for the length of a scope (or until End): the dialect switch and its SQL
// words, put back however the scope ends.  SQL Server texts are checked as text only: no
// server runs here.
class SqlServerMode {
public:
    SqlServerMode();
    ~SqlServerMode() { End(); }
    void End();
    SqlServerMode(const SqlServerMode&) = delete;
    SqlServerMode& operator=(const SqlServerMode&) = delete;

private:
    bool active_ = true;
    QString mode_;
    TSQLLang lang_;
};
