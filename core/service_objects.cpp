#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"


TrSetup AppSetup;
TsOperator CurOperator;
TMVars* MVars = nullptr;
TDBVar* DBVarObj = nullptr;

const char* const kUpdatePage = "https://www.orvosoft.cn/download/";

QString BuiltInApplicationTitle() { return QStringLiteral("药店进销存管理系统"); }

namespace {
QString& titleStore() {
    static QString title = BuiltInApplicationTitle();
    return title;
}
}  // namespace

QString ApplicationTitle() { return titleStore(); }
// The title is what windows show; Qt's application name stays the program's own, since it
// names the user's data folder.
void SetApplicationTitle(const QString& title) { titleStore() = title; }

TDBVar::TDBVar(QObject* owner) : QObject(owner) {}
