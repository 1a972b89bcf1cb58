// The operation-log query: the condition-builder window over sLog.
#include "shell/operation_log_query.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

// The table name is joined into the SQL as text, so it must come from code, not from input. Ending
// in "where 1=1" lets further conditions follow with "and".
QueryWindowSpec OperationLogSpec(const QString& table) {
    return QueryWindowSpec{
        .designSql = QStringLiteral(" select * from ") + table + QStringLiteral(" where 1=1 "),
        .fields = {{QStringLiteral("LogID"), QStringLiteral("序号"), QueryFieldKind::Number},
                   {QStringLiteral("Opr_Date"), QStringLiteral("操作日期"), QueryFieldKind::Date},
                   {QStringLiteral("Operator_Name"), QStringLiteral("操作员名称"), QueryFieldKind::Code},
                   {QStringLiteral("Opr_Text"), QStringLiteral("内容"), QueryFieldKind::Text}},
        .keyField = QStringLiteral("LogID"),
        .countField = QStringLiteral("Opr_Date"),
        .dateField = QStringLiteral("Opr_Date"),
        .dateCaption = QStringLiteral("操作日期 从"),
    };
}

// Finds the date line as the box layout that holds btnExit and moves eSql in just before that
// button, with stretch 1 to take the spare width. If no such line is found, nothing changes.
void PlaceConditionsBesideTheDates(TQueryWindow& w) {
    auto* grid = qobject_cast<QGridLayout*>(w.Panel1->layout());
    for (int i = 0; grid && i < grid->count(); ++i) {
        auto* dates = qobject_cast<QBoxLayout*>(grid->itemAt(i)->layout());
        if (!dates || dates->indexOf(w.btnExit) < 0) continue;
        grid->removeWidget(w.eSql);
        dates->insertWidget(dates->indexOf(w.btnExit), w.eSql, 1);
        // The date line now runs under the whole condition line and the room after it.
        grid->takeAt(grid->indexOf(dates));
        // Put back in row 1 across all columns. The loop must end here, since the grid's item
        // indexes have shifted.
        grid->addLayout(dates, 1, 0, 1, grid->columnCount());
        return;
    }
}

TsLogQry_F::TsLogQry_F(QWidget* parent) : TQueryWindow(OperationLogSpec(QStringLiteral("sLog")), parent) {
    setObjectName(QStringLiteral("sLogQry_F"));
    PlaceConditionsBesideTheDates(*this);
}
