// Small services around documents: the last sale price, validity dates, the invoice-list
// print number, goods-group quantities, certificate audit states, clearing a client's
// points, and two SQL Server texts.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "config/sys_para.h"
#include "common/code_result.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "platform/dialog_host.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace {
bool firebird() { return AppSetup.IsFirebird(); }

// The first column of a bound select (null when there is no row), or false after reporting
// the failure.
bool readValue(const QString& sql, const QVariantList& values, QVariant& value) {
    // The value is assigned only when the select succeeds, so after a failure the caller's
    // variable is as it was and the false result is the sign to stop.
    try {
        SqlTransaction tx;
        value = tx.Value(sql, values);
        tx.Commit();
        return true;
    } catch (const SqlError& e) {
        MVars->ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}
}  // namespace

// False means only that the database failed. With no goods chosen it returns true and leaves price
// alone, so callers must set price beforehand. Without a client, the latest sale to anyone in the
// current unit counts.
bool TDBVar::GetLastSalePrice(const QString& clientID, const QString& goodsID, QString& price) {
    if (goodsID.isEmpty()) return true;
    QString sql = QStringLiteral("select ") + SQLLang.TopWord + QStringLiteral(" 1 Out_UnitPrice from aOutMemo where Material_ID=?");
    // Values must be added in the order of the question marks: goods, then the client if there is
    // one, then the unit.
    QVariantList values{goodsID};
    if (!clientID.isEmpty()) {
        sql += QStringLiteral(" and Client_ID2=?");
        values << clientID;
    }
    // Of two sales on one day the later row is the last price.
    sql += QStringLiteral(" and oBillType_ID=1 and ComUnit_ID=? order by PerOut_Date desc, Order_ID desc");
    values << CurComUnitID;
    QVariant v;
    if (!readValue(sql, values, v)) return false;
    price = MVars->FormatAmt(v);
    return true;
}

// Works out the last valid day from the production date and the goods' shelf life. A missing code
// or date, an unusable shelf life or a date that cannot be parsed still returns true with
// validDate untouched; false means the read failed.
bool TDBVar::ValidDateOf(const QString& productionDate, const QString& goodsID, QString& validDate) {
    if (goodsID.isEmpty() || productionDate.trimmed().isEmpty()) return true;
    QVariant v;
    if (!readValue(QStringLiteral("select Valid_Year from aMaterial where Material_ID=?"), {goodsID}, v)) return false;
    // Valid_Year holds the shelf life in whole months.
    const double months = v.isNull() ? 0 : v.toDouble();
    // Only whole months from 1 to 11999 pass: 0, 1.5 and 12000 all leave the date as it is. The
    // upper bound also keeps the cast to int below in range.
    if (!(months >= 1 && months < 12000 && months == std::floor(months))) return true;
    QDate made;
    try {
        made = MVars->TextToDate(productionDate);
    } catch (const InputError&) {
        return true;
    }
    // The day before the anniversary is the last valid one: made 2024-03-15 with 24 months gives
    // 2026-03-14, or 202603 when only the month is wanted.
    const QDate last = made.addMonths(int(months)).addDays(-1);
    validDate = last.toString(SysPara.AutoValidToMonth == QLatin1String("Y") ? QStringLiteral("yyyyMM") : QStringLiteral("yyyyMMdd"));
    return true;
}

bool TDBVar::NextInvoiceListPrintNo() {
    const QString key = QStringLiteral("InvoiceListPrintNo");
    // Both forms hold the lock until the transaction ends, so the read and the write of the next
    // number act as one step. A plain select would let two stations read the same number.
    const QString lockedRead = firebird() ? QStringLiteral("select Para_Name from sPaEx where Para_ID=? with lock")
                                          : QStringLiteral("select Para_Name from sPaEx with(UPDLOCK,HOLDLOCK) where Para_ID=?");
    // Two stations printing at once: the second waits for the first, and when the first has
    // changed the number meanwhile, it reads it again.
    for (int attempt = 1;; ++attempt) {
        // The transaction is opened inside the loop so that each attempt starts a new one and
        // reads the number again.
        try {
            SqlTransaction tx;
            const QVariant stored = tx.Value(lockedRead, {key});
            // With no number stored, a business date in 2025 starts the series at 2025000002.
            const QString next = stored.isNull() ? MVars->LogDate.toString(QStringLiteral("yyyy")) + QStringLiteral("000002")
                                                 : MVars->NextCodePad(stored.toString(), 10);
            ParaSave(tx, key, next);
            tx.Commit();
            return true;
        } catch (const SqlError& e) {
            // Any SqlError, not just a lock conflict, is tried again at once; the fifth failure is
            // reported. An InputError ends the loop the first time.
            if (attempt < 5) continue;
            MVars->ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
            return false;
        } catch (const InputError& e) {
            MVars->ShowError(QStringLiteral("发票清单打印号") + e.message);
            return false;
        }
    }
}

void TDBVar::ApplyMateGroupNums(TStringGrid* grid, int codeCol, int checkCol, int qtyCol, int rowCount) {
    const QString group = CodeResult.crMateGroup;
    if (SysPara.BackMateNum != QLatin1String("Y") || group.trimmed().isEmpty()) return;
    // The group is taken once: it is cleared before the query, so a failed read does not leave it
    // to be applied to a later selection. When the setting is off, the return above leaves it in
    // place.
    CodeResult.crMateGroup.clear();
    QHash<QString, QVariant> nums;
    try {
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select Material_ID,Mate_Num from V_aMateGroup where MateGroup_Name=? order by List_No"), {group});
        while (q.next()) {
            const QString goods = q.value(0).toString().trimmed();
            if (!nums.contains(goods)) nums.insert(goods, q.value(1));   // a goods listed twice: its first row counts
        }
    } catch (const SqlError& e) {
        MVars->ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    // Row 0 is never filled. From current row 3 with rowCount 4 the rows are 3 to 6, cut to 5 in a
    // grid of 6 rows; a rowCount of 0 fills none.
    const int first = std::max(1, grid->Row());
    const int last = std::min(first + rowCount - 1, grid->RowCount() - 1);
    for (int row = first; row <= last; ++row) {
        const QString code = grid->Cells(codeCol, row).trimmed();
        if (code.isEmpty() || grid->Cells(checkCol, row).trimmed().isEmpty()) continue;
        const auto found = nums.constFind(code);
        if (found == nums.constEnd()) continue;
        // Goods in the group without a quantity get an empty cell, whereas goods outside the group
        // keep what the cell held.
        grid->SetCells(qtyCol, row, found->isNull() ? QString() : MVars->FormatQtyRaw(*found));
    }
}

// Marks suppliers (kind 1), clients (kind 2) or both (kind 0) as unaudited once a certificate date
// has passed, each only if its audit setting is on. It never sets a state back to audited.
void TDBVar::RefreshCertAudit(int kind) {
    struct Expiry {
        const char* table;
        const char* state;
        QStringList dates;
    };
    const bool drugs = SysPara.SeriesNo == QLatin1String("1") || SysPara.SeriesNo == QLatin1String("3") ||
                       SysPara.SeriesNo == QLatin1String("5");
    // For other series this stays empty, and the loop that builds the updates skips empty names.
    const QString gsp = drugs ? QStringLiteral("GSPEnd_Date") : QString();
    QList<Expiry> checks;
    if (SysPara.SupplierMustAudit == QLatin1String("Y") && (kind == 0 || kind == 1))
        checks.append({"cSupplierCom", "Audit_SState", {QStringLiteral("PermitEnd_Date"), QStringLiteral("LicenseEnd_Date"), QStringLiteral("ImPower_Date"), gsp}});
    if (SysPara.ClientMustAudit == QLatin1String("Y") && (kind == 0 || kind == 2))
        checks.append({"aClient", "Audit_CState", {QStringLiteral("PermitEnd_Date"), QStringLiteral("LicenseEnd_Date"), gsp}});
    if (checks.isEmpty()) return;

    const QString today = MVars->LogDateText;
    QStringList updates;   // each with the business date as its one value
    // One update per date column, so a single expired certificate is enough. Kind 0 with both
    // settings on gives 7 updates for a drug series and 5 otherwise. Rows with a null date do not
    // match.
    for (const Expiry& c : checks)
        for (const QString& date : c.dates)
            if (!date.isEmpty())
                updates << QStringLiteral(" update ") + QString::fromLatin1(c.table) + QStringLiteral(" set ") + QString::fromLatin1(c.state) +
                               QStringLiteral("='未审核' where ") + date + QStringLiteral("<?");
    const char* const who[] = {"供应商及客户", "供应商", "客户"};
    ShowFunctionCaption(QStringLiteral("正在刷新") + QString::fromUtf8(who[kind == 1 || kind == 2 ? kind : 0]) + QStringLiteral("的审核状态"));
    StepProgress(30);
    if (firebird()) {
        try {
            SqlTransaction tx;
            for (const QString& u : updates) tx.Exec(u, {today});
            tx.Commit();
        } catch (const SqlError& e) {
            MVars->ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        }
    } else {
        QString batch;
        // The batch has no bound values, so the date is quoted into the text. Each statement must
        // keep the question mark for the date alone, since replace changes every one it finds.
        for (QString u : updates) batch += u.replace('?', QuotedStr(today)) + QStringLiteral("; ");
        MVars->ExecSql(batch);
    }
    ClearFunctionCaption();
}

// Clears the points without touching the older documents: one row takes a negative correction.
// False covers a missing right, a refusal, a sum already at zero and a database failure.
bool TDBVar::ClearClientScore(const QString& clientID) {
    if (!CheckPower(QStringLiteral("XM"))) return false;
    if (MVars->AskYesNo(QStringLiteral("确实要将当前客户的积分清零吗？")) != IDYES) return false;
    QString points;
    try {
        SqlTransaction tx;
        const double sum = tx.Value(QStringLiteral("select sum(Balance_Integral) from aOutMemo where Client_ID2=? and ComUnit_ID=? and RowNo=1"),
                                    {clientID, CurComUnitID})
                               .toDouble();
        points = MVars->CheckNumText(MVars->FormatAmt(sum));
        // Zero is judged on the formatted amount, the same text the log shows, while the update
        // subtracts the unrounded sum.
        if (MVars->StrToFloatSafe(points) == 0) {
            MVars->ShowInfo(QStringLiteral("积分已为零"));
            return false;
        }
        // The first row of the client's newest document absorbs the whole sum.
        const QVariant order = tx.Value(QStringLiteral("select ") + SQLLang.TopWord +
                                            QStringLiteral(" 1 Order_ID from aOutMemo where Client_ID2=? and ComUnit_ID=? and RowNo=1 "
                                                           "order by Order_ID desc"),
                                        {clientID, CurComUnitID});
        // With balances 30, 20 and, on the newest document, 50, the newest becomes 50-100=-50 and
        // the total 0. Without coalesce a null balance would stay null and the points would
        // remain.
        const QString update = QStringLiteral("update aOutMemo set Balance_Integral=coalesce(Balance_Integral,0)-? where Client_ID2=? "
                                              "and Order_ID=? and ComUnit_ID=? and RowNo=1");
        // Anything but exactly one changed row is thrown to the catch below, before the commit.
        if (tx.Exec(update, {sum, clientID, order, CurComUnitID}).numRowsAffected() != 1)
            throw SqlError(update, QStringLiteral("没有找到该客户的单据"));
        // WriteOpLog writes one row per line of LogList, so the list is replaced first. Using the
        // same transaction means the points are not cleared without their log entry.
        MVars->LogList = QStringList{QStringLiteral(" 时间:") + MVars->LogDateText + QStringLiteral(" 客户编号:") + clientID};
        WriteOpLog(tx, QStringLiteral("积分:") + points + QStringLiteral("被清零 "));
        tx.Commit();
    } catch (const SqlError& e) {
        MVars->ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        MVars->ShowWarning(QStringLiteral("积分清零失败"));
        return false;
    }
    MVars->ShowInfo(QStringLiteral(" 客户编号为") + clientID + QStringLiteral("的积分清零成功！"));
    return true;
}

// For kind 'I' the sign of In_Num decides: 5 or 0 gives type 1, -5 gives type 2, and a null In_Num
// matches neither statement. Any other kind addresses the sales rows.
QString TDBVar::FillEmptyBillTypesSql(char kind) const {
    if (kind == 'I')
        return QStringLiteral(" update aAuditor set iBillType_ID=1 where In_Num>=0 and (iBillType_ID='' or iBillType_ID is NULL) "
                              " update aAuditor set iBillType_ID=2 where In_Num<0 and (iBillType_ID='' or iBillType_ID is NULL) ");
    return QStringLiteral(" update aOutMemo set oBillType_ID=1 where (oBillType_ID='' or oBillType_ID is NULL) ");
}

// Older SQL Server databases hold rows without a bill type; Firebird databases never do.
void TDBVar::FillEmptyBillTypes(char kind) {
    if (!firebird()) MVars->ExecSql(FillEmptyBillTypesSql(kind));
}

void TDBVar::RemainNumTableSql(QString& sql) const {
    if (firebird()) {
        // Clears whatever the caller's text held, so under Firebird there is no statement to run.
        sql.clear();
        return;
    }
    // The existence test lets the text run repeatedly: a table already there is left alone. The
    // key allows one remainder per unit, end date and goods.
    sql = QStringLiteral(
        "if not exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[aRemainNum]') and "
        "OBJECTPROPERTY(id, N'IsUserTable') = 1) begin "
        " CREATE TABLE [dbo].[aRemainNum] ( [ComUnit_ID] [varchar] (15) NOT NULL , [End_Date] [datetime] NOT NULL , "
        "[Material_ID] [varchar] (15) NOT NULL , [Remain_Num] [float] NULL , [Create_Man] [varchar] (20) NULL ) ON [PRIMARY] "
        " ALTER TABLE [dbo].[aRemainNum] WITH NOCHECK ADD CONSTRAINT [PK_aRemainNum] PRIMARY KEY CLUSTERED "
        "( [ComUnit_ID], [End_Date], [Material_ID] ) ON [PRIMARY] "
        " end ");
}
