#include "core/user_action.h"

#include <vector>

namespace {
// Per depth of input delivery, whether the action begun there was told of a lost link.
std::vector<bool> toldAt;
int depth = 0;
}  // namespace

UserInputScope::UserInputScope(bool press) {
    if (press || int(toldAt.size()) <= depth) {
        toldAt.resize(std::size_t(depth) + 1);
        toldAt[std::size_t(depth)] = false;
    }
    ++depth;
}

UserInputScope::~UserInputScope() { --depth; }

bool FirstLostConnectionNotice() {
    if (depth == 0) return true;
    const std::size_t at = std::size_t(depth) - 1;
    if (toldAt[at]) return false;
    toldAt[at] = true;
    return true;
}
