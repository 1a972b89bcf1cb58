#pragma once
#include <QObject>

// The stock-and-printing object: stock-out allocation, stock warnings, bill printing and
// POS devices.  One instance, global VxVarObj.
class TVxVar : public QObject {
    Q_OBJECT
public:
    explicit TVxVar(QObject* owner = nullptr);

    // --- Schema upgrade: Firebird procedure steps
    bool ReplaceMainProcsFB();
    bool ReplaceStockInProcsFB();
    bool ReplaceSaleOutProcsFB();
};

extern TVxVar* VxVarObj;
