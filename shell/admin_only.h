#pragma once
#include <stdexcept>

// The administrator's windows refuse anyone else when they are made, whatever opened them.
struct AdminOnly : std::runtime_error {
    AdminOnly();
};
// Throws AdminOnly (its text is the refusal the operator sees) unless ADMIN is logged in.
void RequireAdmin();
bool IsAdminLoggedIn();
