// The operation-log query: the condition-builder window over sLog.
#include "shell/operation_log_query.h"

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

TsLogQry_F::TsLogQry_F(QWidget* parent) : TQueryWindow(OperationLogSpec(QStringLiteral("sLog")), parent) {
    setObjectName(QStringLiteral("sLogQry_F"));
}
