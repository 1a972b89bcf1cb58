#pragma once
#include <QString>

// The logged-in operator with the rights cached at login.  For the right flags (P1 … P6)
// true means granted; for the restriction flags (VT … WM) true means forbidden.
struct TsOperator {
    QString OperatorID;
    QString OperatorName;   // at most 10 bytes of GBK text
    QString GroupID;
    QString GroupName;
    QString ImeName;
    unsigned GridColor = 0xE8E8E8;
    bool P2 = false;   // see and edit retail prices
    bool P1 = false;   // see and edit purchase prices
    bool P3 = false;   // see and edit wholesale prices
    bool P4 = false;   // see and edit lowest sale prices
    bool P5 = false;   // see and edit discounts
    bool P6 = false;   // see profit
    bool VT = false;   // may not browse business data entered by others
    bool XF = false;   // may not browse other salespeople's business
    bool WO = false;   // may not change sale prices or give discounts
    bool WN = false;   // may not sell below the lowest sale price
    bool WM = false;   // may not change the stock lower limit
};

extern TsOperator CurOperator;

// The super administrator's ID.
inline const QString kAdminID = QStringLiteral("ADMIN");

