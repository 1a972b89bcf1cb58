#pragma once
#include <QString>
#include <span>

// What a box of the group window does with its code.
enum class CodeKind : unsigned char {
    Function,      // holding the code allows the function or action
    Restriction,   // holding it forbids something; ADMIN holds none
    Silent,        // a function refused without a message (prices, discounts, profit)
    SecondBox,     // a second box of a code another box offers: the two tick together
};

// One permission code as the group window offers it: the code, its caption ("{goods}" stands
// for the goods word), the tab that holds its box and when the box is shown (nullptr: always).
// A hidden box keeps its stored state.
struct PermissionCode {
    const char* code;
    const char* caption;
    const char* tab;
    CodeKind kind = CodeKind::Function;
    bool (*shown)() = nullptr;
};

// The tabs of the group window in order, each with when it is shown.
struct PermissionTab {
    const char* caption;
    bool (*shown)() = nullptr;
};

std::span<const PermissionCode> PermissionCodes();
std::span<const PermissionTab> PermissionTabs();
// The caption with the goods word of the parameters.
QString PermissionCaption(const PermissionCode& code);
bool PermissionShown(const PermissionCode& code);
bool PermissionTabShown(const PermissionTab& tab);
// The hint of a code that two boxes offer: the captions of both.
QString PermissionHint(const PermissionCode& code);

// Codes that forbid what they name: ADMIN holds none of them.
bool IsRestrictionCode(const QString& code);
// Codes refused without a message: the restriction codes and the price, discount and profit codes.
bool IsSilentCode(const QString& code);
