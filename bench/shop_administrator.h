#pragma once
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sys_para.h"

// The benchmarks' shops are worked by the administrator of unit '01', who holds every right.
inline void ActAsShopAdministrator() {
    CurOperator = TsOperator{};
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.OperatorName = QStringLiteral("管理员");
    CurOperator.P1 = CurOperator.P2 = CurOperator.P3 = CurOperator.P4 = CurOperator.P5 = CurOperator.P6 = true;
    SysPara.GoodsTitle = QStringLiteral("药品");
    SysPara.DigitNumOfNum = QStringLiteral("2");
    DBVarObj->CurComUnitID = QStringLiteral("01");
}
