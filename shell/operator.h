#pragma once
#include <QString>

// The logged-in operator.
struct TsOperator {
    QString OperatorID;
    QString OperatorName;
    QString GroupID;
    QString GroupName;
    QString ImeName;
    unsigned GridColor = 0xE8E8E8;
    // Cached rights (true = granted) and restrictions (true = forbidden), set at login.
    bool P1 = false, P2 = false, P3 = false, P4 = false, P5 = false, P6 = false;
    bool VT = false, XF = false, WO = false, WN = false, WM = false;
};

extern TsOperator CurOperator;
