#pragma once
#include <QObject>

// The schema-upgrade scripts.  One instance, global GScriptVarObj.
class TGScriptVar : public QObject {
    Q_OBJECT
public:
    explicit TGScriptVar(QObject* owner = nullptr);
};

extern TGScriptVar* GScriptVarObj;
