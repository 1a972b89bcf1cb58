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
};

extern TsOperator CurOperator;
