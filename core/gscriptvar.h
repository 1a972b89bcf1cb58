#pragma once
#include <QObject>

// The schema-upgrade scripts.  One instance, global GScriptVarObj.
class TGScriptVar : public QObject {
    Q_OBJECT
public:
    explicit TGScriptVar(QObject* owner = nullptr);

    // --- Schema upgrade: sales-row migration and procedure steps
    bool MigrateSalesRowsFB();
    bool MigrateSalesRowsSS();
    bool ReplaceProcsFB();
    bool ReplaceProcsSS();
};

extern TGScriptVar* GScriptVarObj;
