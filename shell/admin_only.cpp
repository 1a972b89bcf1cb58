/*
 * Limits windows to the administrator by comparing the logged-in operator's ID with kAdminID.
 */
#include "shell/admin_only.h"

#include "core/operator.h"

AdminOnly::AdminOnly() : std::runtime_error("对不起，只有以超级管理员登录才能使用此功能！") {}

bool IsAdminLoggedIn() { return CurOperator.OperatorID == kAdminID; }

void RequireAdmin() {
    if (!IsAdminLoggedIn()) throw AdminOnly();
}
