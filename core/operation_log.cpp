// The operation log: one sLog row per queued line, written in the transaction of the change
// it records.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "core/user_prompts.h"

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

QString msRowText(const LogRow& r) {
    return QStringLiteral(" select @logID=max(logID)+1 from sLog with(UPDLOCK,HOLDLOCK) "
                          " if (@logID is NULL) set @logID=1 insert into sLog(logID,Opr_Date,Operator_Name,Opr_Text) "
                          " values(@logID,") +
           QuotedStr(r.date) + ',' + QuotedStr(r.operatorName) + ',' + QuotedStr(r.text) + ')';
}

QString msBatch(const QString& rows) { return rows.isEmpty() ? rows : QStringLiteral(" declare @logID int ") + rows; }

// The main window's bar goes away whatever happens, also when a failed write throws.
struct ProgressHider {
    ProgressHider() = default;
    ProgressHider(const ProgressHider&) = delete;
    ProgressHider& operator=(const ProgressHider&) = delete;
    ~ProgressHider() { UserPrompts().HideProgress(); }
};
}  // namespace

QString TDBVar::OpLogSqlServerText(const QString& action) {
    QString sql;
    for (const LogRow& r : logRows(action)) sql += msRowText(r);
    return msBatch(sql);
}

void TDBVar::WriteOpLog(SqlTransaction& tx, const QString& action) {
    const ProgressHider hider;
    const QList<LogRow> rows = logRows(action);
    const bool firebird = AppSetup.IsFirebird();
    QString msRows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        UserPrompts().SetProgress(qRound(i * 90.0 / rows.size()) + 10);
        if (firebird)
            tx.Exec(QStringLiteral("execute procedure P_SLOG(?,?,?)"), {rows[i].date, rows[i].operatorName, rows[i].text});
        else
            msRows += msRowText(rows[i]);
    }
    if (!msRows.isEmpty()) tx.Exec(msBatch(msRows));
}

bool TDBVar::WriteOpLog(const QString& action) {
    try {
        RunSave([&](SqlTransaction& tx) { WriteOpLog(tx, action); });
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}
