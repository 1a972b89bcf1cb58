/*
 * Builds the query window for skLog from the shared operation-log specification, and registers it
 * by name during static initialisation so that it can be opened by that name.
 */
#include "config/remote_log_query.h"

#include "common/window_registry.h"
#include "shell/operation_log_query.h"

#include <QComboBox>

TskLogQry_F::TskLogQry_F(QWidget* parent) : TQueryWindow(OperationLogSpec(QStringLiteral("skLog")), parent) {
    setObjectName(QStringLiteral("skLogQry_F"));
    eCondition->setFixedWidth(81);
    PlaceConditionsBesideTheDates(*this);
}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TskLogQry_F"), [](const WindowRole&) -> QWidget* { return new TskLogQry_F; });
    return true;
}();
}  // namespace
