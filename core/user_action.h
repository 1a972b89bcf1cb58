#pragma once

// An operator's action: what one press of a key or a mouse button sets off, until the next
// press where it was delivered.  A box the action shows runs its own actions inside it; a
// window opened by it (a modal card) takes presses of its own, each an action.  The shell
// marks where input is delivered; a lost link to the server is told once an action, however
// many of its statements fail the same way.
class UserInputScope {
public:
    explicit UserInputScope(bool press);   // press: a new action begins at this depth
    ~UserInputScope();
    UserInputScope(const UserInputScope&) = delete;
    UserInputScope& operator=(const UserInputScope&) = delete;
};

// True the first time it is asked in the current action, and always outside any action.
bool FirstLostConnectionNotice();
