// The operation log: one sLog row per queued line, written in the transaction of the change
// it records.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "shell/operator.h"

#include <QTime>

namespace {
// At most n characters, never half a character; never null, which would bind as NULL.
QString cut(const QString& s, int n) {
    if (s.isNull()) return QStringLiteral("");
    if (s.size() <= n) return s;
    return s.left(s.at(n - 1).isHighSurrogate() ? n - 1 : n);
}

struct LogRow {
    QString date;
    QString operatorName;
    QString text;
};

QList<LogRow> logRows(const QString& action) {
    const QString day = MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                       : MVars->InputDateText;
    // One time for the whole call: the rows of one change carry the same moment.
    const QString when = day + ' ' + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    QList<LogRow> rows;
    for (const QString& line : MVars->LogList)
        rows.append({when, cut(CurOperator.OperatorName, 12),
                     cut(action + ' ' + line + QStringLiteral(" 电脑") + AppSetup.ComputerName, 100)});
    return rows;
}
}  // namespace

QString TDBVar::OpLogSqlServerText(const QString& action) {
    QString sql;
    for (const LogRow& r : logRows(action))
        sql += QStringLiteral(" select @logID=max(logID)+1 from sLog with(UPDLOCK,HOLDLOCK) "
                              " if (@logID is NULL) set @logID=1 insert into sLog(logID,Opr_Date,Operator_Name,Opr_Text) "
                              " values(@logID,") +
               QuotedStr(r.date) + ',' + QuotedStr(r.operatorName) + ',' + QuotedStr(r.text) + ')';
    return sql.isEmpty() ? sql : QStringLiteral(" declare @logID int ") + sql;
}

void TDBVar::WriteOpLog(SqlTransaction& tx, const QString& action) {
    if (!AppSetup.IsFirebird()) {
        const QString sql = OpLogSqlServerText(action);
        if (!sql.isEmpty()) tx.Exec(sql);
        return;
    }
    for (const LogRow& r : logRows(action))
        tx.Exec(QStringLiteral("execute procedure P_SLOG(?,?,?)"), {r.date, r.operatorName, r.text});
}

bool TDBVar::WriteOpLog(const QString& action) {
    try {
        SqlTransaction tx;
        WriteOpLog(tx, action);
        tx.Commit();
        return true;
    } catch (const SqlError& e) {
        MVars->ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}
