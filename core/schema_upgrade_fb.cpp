// The Firebird steps of the schema upgrade: tables, columns, keys, indexes and data repairs,
// the sales-row migration, views and procedures.  The connected database is brought to the
// schema that the table definitions and the view and procedure texts state; each change is
// tested against the system tables first, so every step may run again after a failure.
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/line_keys.h"
#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/fb_catalogue.h"
#include "core/mvars.h"
#include "core/numbering.h"
#include "core/sales_row_migration.h"
#include "core/schema_catalogue.h"
#include "core/schema_data_fixes.h"
#include "core/schema_old_versions.h"
#include "core/schema_series.h"
#include "core/schema_upgrade.h"
#include "core/sql_transaction.h"
#include "core/upgrade_progress.h"
#include "core/user_prompts.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace {
QSqlDatabase db() { return MainDatabase(); }

// Statements that run in one transaction: Firebird applies metadata changes at commit, so
// definitions and the rows that use them go in separate transactions.
// A long run may name each statement's work on the login form first.
bool runInTransaction(const QStringList& statements, const std::function<void(const QString&)>& before = {}) {
    if (statements.isEmpty()) return true;
    try {
        SqlTransaction tx(db());
        for (const QString& s : statements) {
            if (before) before(s);
            tx.Exec(s);
        }
        tx.Commit();
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}

struct SchemaType {
    int fieldType = 0;   // as RDB$FIELD_TYPE
    int length = 0;
};

SchemaType schemaType(const QString& type) {
    static const QRegularExpression text(QStringLiteral("^(var)?char(?:acter)?(?:\\s+varying)?\\s*\\(\\s*(\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString t = type.trimmed().toLower();
    if (const auto m = text.match(t); m.hasMatch()) return {m.captured(1).isEmpty() ? 14 : 37, m.captured(2).toInt()};
    if (t.startsWith(QLatin1String("double"))) return {27, 0};
    if (t == QLatin1String("float")) return {10, 0};
    if (t.startsWith(QLatin1String("int"))) return {8, 0};
    if (t == QLatin1String("smallint")) return {7, 0};
    if (t == QLatin1String("timestamp")) return {35, 0};
    return {};
}

QString zeroOf(const FbColumnInfo& c) {
    if (c.isText()) return QStringLiteral("'0'");
    if (c.fieldType == 35 || c.fieldType == 12) return QStringLiteral("'1900-01-01'");
    return QStringLiteral("0");
}

class FbTablesStep {
public:
    FbTablesStep() : cat_(db()), schema_(ProgramSchema(true)), exe_(AppSetup.ExeName) {}

    bool Run() {
        try {
            BeginUpgradeStage(UpgradeStage::Tables,
                              int(schema_.tables.size() + schema_.indexes.size() + schema_.triggers.size()));
            for (const SchemaTable& t : schema_.tables) {
                NextUpgradePiece(t.name);
                if (!syncTable(t)) return false;
            }
            if (!CreateIndexes() || !ReplaceTriggers()) return false;
            if (created_.contains(QStringLiteral("GRECHIS")) && cat_.TableExists(QStringLiteral("cMetier")) &&
                !runInTransaction({QStringLiteral("delete from cMetier where Metier_Name='医生'")}))
                return false;
            const QList<SchemaDataFix> fixes = SchemaDataFixes(true, exe_, MVars->LogDateText);
            // The sales-row migration and the number counters follow the repairs in this stage.
            BeginUpgradeStage(UpgradeStage::Repairs, int(fixes.size()) + 2);
            for (const SchemaDataFix& fix : fixes) {
                NextUpgradePiece(WrittenTable(fix.sql));
                if (!FbHasAll(cat_, fix.needs)) continue;
                if (!runInTransaction({fix.sql})) {
                    if (fix.critical) UserPrompts().ShowError(CriticalUpgradeErrorText());
                    return false;
                }
            }
        } catch (const SqlError& e) {   // a failed read of the system tables
            ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
            return false;
        }
        return true;
    }

private:
    bool syncTable(const SchemaTable& t) {
        if (!cat_.TableExists(t.name)) {
            if (!GroupApplies(TableGroup(t.name), exe_)) return true;
            if (!runInTransaction(t.ddl)) return false;
            created_.insert(t.name.toUpper());
            return seed(t);
        }
        if (!syncColumns(t) || !syncKey(t)) return false;
        // Fixed rows that a failed first run did not write: the table is still empty.
        if (!t.temporary && !t.rows.isEmpty() && cat_.Count(t.name) == 0) return seed(t);
        return t.temporary || runInTransaction(t.systemRows);
    }

    bool seed(const SchemaTable& t) {
        if (MedicalSeedsOnly(t.name) && !IsMedicalSeries(exe_)) return true;
        return runInTransaction(t.rows);
    }

    bool syncColumns(const SchemaTable& t) {
        const QHash<QString, FbColumnInfo> have = cat_.Columns(t.name);
        QStringList statements;
        QSet<QString> dropped;
        for (const SchemaColumn& c : t.columns) {
            if (IsSalesMigrationMarker(t.name, c.name)) continue;
            const auto it = have.constFind(c.name.toUpper());
            if (it == have.constEnd()) {
                // Added nullable: the rows already there have no value for it.
                statements << QStringLiteral("alter table %1 add %2 %3 %4").arg(t.name, c.name, c.type, c.defaultText).trimmed();
                continue;
            }
            const SchemaType want = schemaType(c.type);
            const FbColumnInfo& is = it.value();
            const bool widen = want.length > 0 && is.isText() && is.length < want.length;
            const bool retype = (want.length > 0 && is.isWholeNumber()) || (want.fieldType == 27 && is.fieldType == 10);
            if (!widen && !retype) continue;
            if (retype) {
                // Firebird keeps a column's type while views or procedures use it.
                for (const QString& d : cat_.Dependents(t.name, c.name)) dropWithDependents(d, statements, dropped);
            }
            statements << QStringLiteral("alter table %1 alter %2 type %3").arg(t.name, c.name, c.type);
        }
        return runInTransaction(statements);
    }

    void dropWithDependents(const QString& object, QStringList& statements, QSet<QString>& dropped) {
        if (dropped.contains(object)) return;
        dropped.insert(object);
        for (const QString& d : cat_.Dependents(object)) dropWithDependents(d, statements, dropped);
        statements << (cat_.IsView(object) ? QStringLiteral("drop view ") : QStringLiteral("drop procedure ")) + object;
    }

    bool syncKey(const SchemaTable& t) {
        QStringList haveCols;
        const QString haveName = cat_.PrimaryKey(t.name, &haveCols);
        QStringList want;
        for (const QString& c : t.keyColumns) want << c.toUpper();
        if (want.isEmpty()) {
            if (haveName.isEmpty() || t.temporary) return true;
            return runInTransaction({QStringLiteral("alter table %1 drop constraint %2").arg(t.name, haveName)});
        }
        if (want == haveCols) return true;
        const QHash<QString, FbColumnInfo> cols = cat_.Columns(t.name);
        QStringList fill, ddl;
        for (const QString& c : want) {
            const FbColumnInfo info = cols.value(c);
            if (info.notNull) continue;
            fill << QStringLiteral("update %1 set %2=%3 where %2 is NULL").arg(t.name, c, zeroOf(info));
            ddl << QStringLiteral("alter table %1 alter %2 set not null").arg(t.name, c);
        }
        if (!haveName.isEmpty()) ddl << QStringLiteral("alter table %1 drop constraint %2").arg(t.name, haveName);
        const QString name = t.keyName.isEmpty() ? QStringLiteral("PK_%1_1").arg(t.name) : t.keyName;
        ddl << QStringLiteral("alter table %1 add constraint %2 primary key (%3)").arg(t.name, name, want.join(", "));
        return runInTransaction(fill) && unique(t.name, want, ddl.last()) && runInTransaction(ddl);
    }

    // Firebird finds duplicate keys only at commit, and a failed commit of a definition cannot
    // be rolled back cleanly: test the rows first.
    bool unique(const QString& table, const QStringList& columns, const QString& statement) {
        const QString cols = columns.join(QStringLiteral(", "));
        if (cat_.Count(QStringLiteral("(select 1 x from %1 group by %2 having count(*) > 1)").arg(table, cols)) == 0)
            return true;
        ReportSqlError(statement, QStringLiteral("  表%1中有(%2)相同的记录，无法建立唯一键，请先处理重复的记录")
                                             .arg(table, cols));
        return false;
    }
public:
    bool CreateIndexes() {
        static const QRegularExpression isUnique(QStringLiteral("^\\s*CREATE\\s+UNIQUE\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        // Indexes another one replaced: every write kept them up for no reader.
        for (const char* retired : {"IDX_AAUDITOR_LIVE"})
            if (cat_.IndexExists(QString::fromLatin1(retired)) &&
                !runInTransaction({QStringLiteral("drop index ") + QString::fromLatin1(retired)}))
                return false;
        for (const SchemaIndex& ix : schema_.indexes) {
            NextUpgradePiece(ix.table);
            if (!cat_.TableExists(ix.table)) continue;
            if (cat_.IndexExists(ix.name)) {
                if (!changedColumns(ix)) continue;
                // Made again over its new columns; a failure after the drop leaves the index
                // to be made by the next run.
                if (!runInTransaction({QStringLiteral("drop index ") + ix.name})) return false;
            }
            // Lines stored without a number or doubling one are numbered anew first.
            if (IsLineKeyIndex(ix.table, ix.name) && !cat_.IndexExists(ix.name) &&
                !runInTransaction({RenumberLinesSql(*FindLineKey(ix.table))}))
                return false;
            if (isUnique.match(ix.text).hasMatch() && !unique(ix.table, ix.columns, ix.text)) return false;
            if (!runInTransaction({ix.text})) return false;
        }
        return true;
    }

    // An index of plain columns whose definition now names other columns (an expression
    // index lists none in the system tables and is left as it is).
    bool changedColumns(const SchemaIndex& ix) {
        const QStringList have = cat_.IndexColumns(ix.name);
        QStringList want;
        for (const QString& c : ix.columns) want << c.toUpper();
        return !have.isEmpty() && have != want;
    }

    // Before the data repairs: rows they add to a table with a trigger reach its derived
    // tables, and the repairs that fill derived tables find the triggers in place.
    bool ReplaceTriggers() {
        for (const SchemaRoutine& r : schema_.triggers) {
            NextUpgradePiece(r.table);
            if (cat_.TableExists(r.table) && !runInTransaction({ReplacingFbText(r.text)})) return false;
        }
        return true;
    }
private:

    FbCatalogue cat_;
    const SchemaCatalogue& schema_;
    QString exe_;
    QSet<QString> created_;
};

// Views and procedures are replaced one by one, each in its own transaction: a failure
// leaves the old definition in place.
bool replaceRoutine(const SchemaRoutine& r) {
    NextUpgradePiece(r.name);
    return runInTransaction({ReplacingFbText(r.text)});
}

bool dropRoutineIfPresent(FbCatalogue& cat, const QString& name) {
    const bool view = cat.ViewExists(name);
    if (!view && !cat.ProcedureExists(name)) return true;
    return runInTransaction({(view ? QStringLiteral("drop view ") : QStringLiteral("drop procedure ")) + name});
}

bool applies(const QString& name) {
    const QString& exe = AppSetup.ExeName;
    if (IsCarSalesSeries(exe) && DroppedForCarSales(name)) return false;
    return GroupApplies(RoutineGroup(name), exe);
}

// The routines of a list, in its order, then (when rest is set) every other routine of the
// catalogue that no list names.  A routine of the rest that uses another one not made yet
// is tried again after the others.
bool replaceList(const QList<SchemaRoutine>& all, const QStringList& names, bool rest,
                 const QStringList& claimedElsewhere) {
    for (const QString& n : names)
        for (const SchemaRoutine& r : all)
            if (r.name.compare(n, Qt::CaseInsensitive) == 0 && applies(r.name) && !replaceRoutine(r)) return false;
    if (!rest) return true;
    QList<SchemaRoutine> pending;
    for (const SchemaRoutine& r : all)
        if (!names.contains(r.name, Qt::CaseInsensitive) && !claimedElsewhere.contains(r.name, Qt::CaseInsensitive) &&
            applies(r.name))
            pending << r;
    while (!pending.isEmpty()) {
        QList<SchemaRoutine> failed;
        for (const SchemaRoutine& r : pending) {
            NextUpgradePiece(r.name);
            try {
                SqlTransaction tx(db());
                tx.Exec(ReplacingFbText(r.text));
                tx.Commit();
            } catch (const SqlError&) {
                failed << r;
            }
        }
        if (failed.size() == pending.size()) return replaceRoutine(failed.first());   // reports the error
        pending = failed;
    }
    return true;
}
}  // namespace

// --- Tables step

namespace {
// Every head with stored numbers gets its counter row, so that no take reads a whole month
// of numbers.
bool createNumberCounters() {
    NextUpgradePiece(QString());
    try {
        SqlTransaction tx(db());
        CreateNumberCounters(tx);
        tx.Commit();
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}
}  // namespace

bool TDM_F::UpgradeTablesFB() {
    try {
        const RewrittenRows before = ReadRewrittenRows(db());
        FbTablesStep step;
        if (!step.Run() || !MigrateSalesRowsFB() || !createNumberCounters()) return false;
        // The rows rewritten above leave their old versions: removed here, not by the first reader.
        ReadThrough(db(), TablesRewrittenBetween(before, ReadRewrittenRows(db())));
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    return true;
}

bool TDM_F::MigrateSalesRowsFB() {
    FbCatalogue cat(db());
    NextUpgradePiece(QString());   // its statements name their tables
    try {
        if (!cat.TableExists(QStringLiteral("aIntegral")) || !cat.TableExists(QStringLiteral("aOutMemo"))) return true;
        // The fills of all pending stages go in one transaction, a table's fields in one update
        // (a sales row rewritten once per field or stage grows out of its page each time, which
        // costs minutes on a large table); the markers follow once every row is filled.
        QStringList statements, markers;
        QList<SalesFill> run;
        for (const SalesMigrationStage& stage : SalesRowMigration(true, AppSetup.ExeName, SysPara)) {
            if (cat.ColumnExists(QStringLiteral("aIntegral"), stage.marker)) continue;
            if (stage.marker == QLatin1String("isToMemo")) UserPrompts().ShowInfo(SalesMigrationWarningText());
            for (const SalesFill& f : stage.fills)
                if (FbHasAll(cat, f.needs)) run << f;
            QStringList after;
            for (const SchemaDataFix& s : stage.statements)
                if (FbHasAll(cat, s.needs)) after << s.sql;
            if (!after.isEmpty()) {   // later fills may read what these statements write
                statements << SalesFillsMerged(run) << after;
                run.clear();
            }
            markers << QStringLiteral("alter table aIntegral add %1 char(1)").arg(stage.marker);
        }
        statements << SalesFillsMerged(run);
        const auto hint = [](const QString& sql) { UserPrompts().ShowLoginHint(WrittenTable(sql)); };
        if (!runInTransaction(statements, hint) || !runInTransaction(markers)) return false;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    return true;
}

// --- Views step

bool TDM_F::ReplaceStockViewsFB() {
    return replaceList(ProgramSchema(true).views, FbStockViews(), false, {});
}

bool TDM_F::ReplaceMoreViewsFB() {
    return replaceList(ProgramSchema(true).views, FbMoreViews(), false, {});
}

bool TDM_F::ReplaceViewsFB() {
    BeginUpgradeStage(UpgradeStage::Views, int(ProgramSchema(true).views.size()));
    if (!ReplaceStockViewsFB() || !ReplaceMoreViewsFB()) return false;
    FbCatalogue cat(db());
    if (IsCarSalesSeries(AppSetup.ExeName))
        for (const char* v : {"V_bCarSubFix", "V_bSettle", "V_bSettleMemo"})
            if (!dropRoutineIfPresent(cat, QString::fromLatin1(v))) return false;
    return replaceList(ProgramSchema(true).views, FbMainViews(), true, FbStockViews() + FbMoreViews());
}

// --- Procedure steps

bool TDM_F::ReplaceMainProcsFB() {
    BeginUpgradeStage(UpgradeStage::Procedures, int(ProgramSchema(true).procedures.size()));
    FbCatalogue cat(db());
    if (IsCarSalesSeries(AppSetup.ExeName))
        for (const char* p : {"P_bSettle", "P_BCARPRE"})
            if (!dropRoutineIfPresent(cat, QString::fromLatin1(p))) return false;
    const auto& all = ProgramSchema(true).procedures;
    // The procedures of the other lists come later; everything the lists do not name (the
    // numbering, logging and record-creating procedures) first, as the listed ones call them.
    if (!replaceList(all, {}, true, FbMainProcs() + FbStockInProcs() + FbScriptProcs() + FbSaleOutProcs()))
        return false;
    return replaceList(all, FbMainProcs(), false, {});
}

bool TDM_F::ReplaceStockInProcsFB() { return replaceList(ProgramSchema(true).procedures, FbStockInProcs(), false, {}); }
bool TDM_F::ReplaceScriptProcsFB() { return replaceList(ProgramSchema(true).procedures, FbScriptProcs(), false, {}); }
bool TDM_F::ReplaceSaleOutProcsFB() { return replaceList(ProgramSchema(true).procedures, FbSaleOutProcs(), false, {}); }
