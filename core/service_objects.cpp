#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/gscriptvar.h"
#include "core/mvars.h"
#include "core/vxvar.h"

#include <QCoreApplication>

TrSetup AppSetup;
TMVars* MVars = nullptr;
TDBVar* DBVarObj = nullptr;
TVxVar* VxVarObj = nullptr;
TGScriptVar* GScriptVarObj = nullptr;

namespace {
QString& titleStore() {
    static QString title = QStringLiteral("药店进销存管理系统");
    return title;
}
}  // namespace

QString ApplicationTitle() { return titleStore(); }
void SetApplicationTitle(const QString& title) {
    titleStore() = title;
    QCoreApplication::setApplicationName(title);
}

TDBVar::TDBVar(QObject* owner) : QObject(owner) {}
TVxVar::TVxVar(QObject* owner) : QObject(owner) {}
TGScriptVar::TGScriptVar(QObject* owner) : QObject(owner) {}
