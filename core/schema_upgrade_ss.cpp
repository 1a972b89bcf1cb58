// The SQL Server steps of the schema upgrade, built as T-SQL text from the table definitions
// and the SQL Server view and procedure texts.  Every change is guarded by a catalogue test of
// its table and column, so a batch may run again; each batch runs in one transaction
// (ExecSql).
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/line_keys.h"
#include "core/mvars.h"
#include "core/sales_row_migration.h"
#include "core/schema_catalogue.h"
#include "core/schema_data_fixes.h"
#include "core/schema_series.h"
#include "core/schema_upgrade.h"
#include "core/user_prompts.h"

#include <QRegularExpression>

namespace {
// Turns the table, index, trigger, view and procedure definitions of ProgramSchema(false) into
// T-SQL text and runs it through ExecSql. The free functions build strings and touch no database;
// the TDM_F methods near the end run them and stop at the first batch that fails. UpgradeTablesSS
// fixes the order of its parts: structure first, then the sales row migration, then the data
// fixes. The tables in this list are created by UpgradeCodeTablesSSText, in this order, so
// UpgradeTablesSSBatch1 skips them when it creates tables but still brings them up to date.
const QStringList kCodeTables = {"cSupplyType", "cCardType", "bCarFix", "bCarSubFix", "aRemainNum", "aIndent",
                                 "aOutPrice", "cTrafficMode", "cMidType", "ciBillType", "coBillType", "ciBizType",
                                 "coBizType", "gNotQuaMedi", "cReagentType", "gEquipment", "gStoreRec", "gTrainRec",
                                 "sPaEx", "cAmtMode", "aCheck", "aStuff", "cEarnType", "cPayType", "rStatTmp",
                                 "sGroup", "sGroupPower", "aStorePos", "dAnalysis", "cColor"};

QString obj(const QString& name) { return QStringLiteral("object_id(N'[dbo].[%1]')").arg(name); }

// Text inside exec(N'…'): a statement that names columns added earlier in the same batch is
// compiled only when it runs.
QString deferred(const QString& sql) {
    // QString::replace changes its own string, so a copy is taken. Quotes are doubled because the
    // text sits inside a literal: where a = 'Y' becomes exec(N'where a = ''Y''').
    QString s = sql;
    return QStringLiteral("exec(N'") + s.replace('\'', QStringLiteral("''")) + QStringLiteral("') ");
}

// Ends without a begin, so it governs just the one statement that follows; createTable adds the
// begin and end.
QString tableMissing(const QString& t) {
    return QStringLiteral("if not exists (select * from dbo.sysobjects where id = %1 and "
                          "OBJECTPROPERTY(id, N'IsUserTable') = 1) ")
        .arg(obj(t));
}

QString createTable(const SchemaTable& t, const QString& exe) {
    QString body = t.ddl.join(QStringLiteral(" "));
    // Seed rows lie inside the table-missing test, so a table that already exists gets none of
    // them again. Tables with medical seeds are created empty for programs outside the medical
    // series.
    if (!(MedicalSeedsOnly(t.name) && !IsMedicalSeries(exe)) && !t.rows.isEmpty()) {
        for (const QString& r : t.rows) body += ' ' + deferred(r);
    }
    return tableMissing(t.name) + QStringLiteral("begin ") + body + QStringLiteral(" end ");
}

struct TextType {
    bool text = false;
    int length = 0;
};

// Accepts char, varchar, nchar and nvarchar with a numeric length, bracketed or not: [varchar](20)
// gives text with length 20. Types such as int or varchar(max) do not match and come back as not
// text, so syncTable leaves their width alone.
TextType textType(const QString& type) {
    static const QRegularExpression re(QStringLiteral("^\\[?n?(var)?char\\]?\\s*\\(\\s*(\\d+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(type.trimmed());
    return m.hasMatch() ? TextType{true, m.captured(2).toInt()} : TextType{};
}

// Looks the key up by table, since its name in an existing database may differ from the
// definition. The variable carries the table name because T-SQL variables live for the whole
// batch, and UpgradeTablesSSBatch1 joins many tables in one; a second call for the same table in a
// batch would declare it twice. Without a key the variable stays null and nothing is dropped.
QString dropKey(const QString& t) {
    const QString var = QStringLiteral("@pk_") + t;
    return QStringLiteral("declare %1 sysname select %1 = name from sys.key_constraints where type = 'PK' and "
                          "parent_object_id = %2 if %1 is not null exec(N'alter table [dbo].[%3] drop constraint [' + "
                          "%1 + N']') ")
        .arg(var, obj(t), t);
}

// Columns, widths and key of a table that exists: what its definition states and the
// database may lack.
QString syncTable(const SchemaTable& t) {
    QString out;
    for (const SchemaColumn& c : t.columns) {
        // The marker column tells MigrateSalesRowsSSText that a stage is done. Adding it here
        // would make that stage be skipped before its rows were filled.
        if (IsSalesMigrationMarker(t.name, c.name)) continue;
        // Added as NULL even where the definition says NOT NULL, because existing rows have no
        // value for the new column. Key columns are tightened in the rebuild below.
        out += QStringLiteral("if (select count(*) from syscolumns where name = '%1' and id = %2) = 0 "
                              "alter table [dbo].[%3] add [%1] %4 NULL ")
                   .arg(c.name, obj(t.name), t.name, c.type);
        const TextType tt = textType(c.type);
        // A varchar(10) column defined as varchar(20) gives 10 < 20 and is widened, while a
        // varchar(30) column keeps its width. Nullability is written out because alter column does
        // not carry an existing NOT NULL over by itself.
        if (tt.text)
            out += QStringLiteral("if COL_LENGTH(N'[dbo].[%1]', N'%2') < %3 alter table [dbo].[%1] alter column [%2] %4 %5 ")
                       .arg(t.name, c.name)
                       .arg(tt.length)
                       .arg(c.type, c.notNull ? QStringLiteral("NOT NULL") : QStringLiteral("NULL"));
    }
    // A definition without key columns means the table has no primary key, so one found in the
    // database is dropped.
    if (t.keyColumns.isEmpty()) return out + dropKey(t.name);
    QString rebuild;
    for (const QString& k : t.keyColumns) {
        const SchemaColumn* c = t.column(k);
        if (!c) continue;
        // A primary key refuses NULL, so empty key values become 0, or '0' in text columns, before
        // the column is made NOT NULL. If two rows then share the same key, adding the constraint
        // fails and the batch is rolled back.
        const QString zero = textType(c->type).text ? QStringLiteral("'0'") : QStringLiteral("0");
        rebuild += deferred(QStringLiteral("update [dbo].[%1] set [%2] = %3 where [%2] is NULL").arg(t.name, k, zero)) +
                   QStringLiteral("alter table [dbo].[%1] alter column [%2] %3 NOT NULL ").arg(t.name, k, c->type);
    }
    const QString name = t.keyName.isEmpty() ? QStringLiteral("PK_") + t.name : t.keyName;
    QStringList cols;
    for (const QString& k : t.keyColumns) cols << '[' + k + ']';
    // The old key goes first, as a table can hold one primary key at a time.
    rebuild += dropKey(t.name) + QStringLiteral("alter table [dbo].[%1] add constraint [%2] primary key (%3) ")
                                     .arg(t.name, name, cols.join(QStringLiteral(", ")));
    // Compares the number of key columns, not their names. With two key columns defined, a table
    // without a key counts 0 and one with a single-column key counts 1, so both are rebuilt; a
    // count of 2 leaves the key as it is.
    out += QStringLiteral("if (select count(*) from sys.index_columns ic join sys.indexes i on i.object_id = "
                          "ic.object_id and i.index_id = ic.index_id where i.is_primary_key = 1 and i.object_id = %1) "
                          "<> %2 begin ")
               .arg(obj(t.name))
               .arg(t.keyColumns.size()) +
           rebuild + QStringLiteral("end ");
    return out;
}

// The system rows every upgrade adds when missing, after the columns they name.
QString systemRows(const SchemaTable& t) {
    QString out;
    // Unlike the seed rows in createTable, these are sent on each run, so each statement must
    // carry its own test for the row.
    for (const QString& r : t.systemRows) out += deferred(r);
    return out;
}

bool tableApplies(const SchemaTable& t, const QString& exe) { return GroupApplies(TableGroup(t.name), exe); }

bool routineApplies(const QString& name, const QString& exe) { return GroupApplies(RoutineGroup(name), exe); }

// Drop and create in one batch: the batch is one transaction, so a failed CREATE leaves the
// old object in place.
QString replaceText(const SchemaRoutine& r, const QString& property, const QString& word) {
    // The create text goes through exec because SQL Server wants CREATE VIEW, PROCEDURE or TRIGGER
    // to be the first statement of its batch, and here a drop precedes it.
    return QStringLiteral("if exists (select * from dbo.sysobjects where id = %1 and OBJECTPROPERTY(id, N'%2') = 1) "
                          "drop %3 [dbo].[%4] ")
               .arg(obj(r.name), property, word, r.name) +
           deferred(r.text);
}
}  // namespace

QString CreateTableIfMissingSSText(const QString& table) {
    // An unknown table gives an empty string, which ExecSql accepts as nothing to do.
    const SchemaTable* t = ProgramSchema(false).table(table);
    return t ? createTable(*t, AppSetup.ExeName) : QString();
}

// The stock-at-date table is made from its one definition, as the upgrade makes it.
void RemainNumTableSql(QString& sql) {
    sql = AppSetup.IsFirebird() ? QString() : CreateTableIfMissingSSText(QStringLiteral("aRemainNum"));
}

// Gives one batch per table, then one that renames bill types. The renames hang on bill type 5
// being absent and insert it too, so a later run leaves the names as they stand.
QStringList UpgradeCodeTablesSSText(const QString& exe) {
    const SchemaCatalogue& s = ProgramSchema(false);
    QStringList out;
    for (const QString& name : kCodeTables) {
        const SchemaTable* t = s.table(name);
        if (t && tableApplies(*t, exe)) out << createTable(*t, exe);
    }
    // Bill-type names of older databases.
    out << QStringLiteral(
        "if (select count(*) from coBillType where oBillType_ID = '5') = 0 begin insert into "
        "coBillType(oBillType_ID,oBillType_Name) values(5,'分店配货单') update ciBillType set iBillType_Name='采购退货单' "
        "where iBillType_ID=2 update coBillType set oBillType_Name='销售退货单' where oBillType_ID=4 update coBizType set "
        "oBizType_Name='销售退货' where oBizType_ID=5 update coBillType set oBillType_Name='库间调拨单' where oBillType_ID=2 end ");
    return out;
}

// Everything here is joined into a single batch, so a failing index or trigger also undoes the
// tables and columns made before it.
QStringList UpgradeTablesSSBatch1(const QString& exe) {
    const SchemaCatalogue& s = ProgramSchema(false);
    QString batch;
    for (const SchemaTable& t : s.tables)
        if (!kCodeTables.contains(t.name, Qt::CaseInsensitive) && tableApplies(t, exe)) batch += createTable(t, exe);
    // No group test here: a table belonging to another program's group is not created, but is
    // brought up to date if the database has it.
    for (const SchemaTable& t : s.tables)
        batch += QStringLiteral("if exists (select * from dbo.sysobjects where id = %1) begin ").arg(obj(t.name)) +
                 syncTable(t) + systemRows(t) + QStringLiteral("end ");
    for (const SchemaIndex& ix : s.indexes) {
        // Lines stored without a number or doubling one are numbered anew before their key.
        const LineKey* lines = IsLineKeyIndex(ix.table, ix.name) ? FindLineKey(ix.table) : nullptr;
        // The index name is searched in the whole database, so names must be unique across tables.
        // Renumbering and index creation need the begin and end, or the test would cover the first
        // of them alone.
        batch += QStringLiteral("if (select count(*) from sysindexes where name = '%1') = 0 and exists (select * from "
                                "dbo.sysobjects where id = %2) ")
                     .arg(ix.name, obj(ix.table)) +
                 (lines ? QStringLiteral("begin ") + deferred(RenumberLinesSSSql(*lines)) + deferred(ix.text) + QStringLiteral("end ")
                        : deferred(ix.text));
    }
    // Before the data repairs of the next batch, which fill the tables the triggers keep.
    for (const SchemaRoutine& r : s.triggers)
        batch += QStringLiteral("if exists (select * from dbo.sysobjects where id = %1) begin ").arg(obj(r.table)) +
                 replaceText(r, QStringLiteral("IsTrigger"), QStringLiteral("trigger")) + QStringLiteral("end ");
    return {batch};
}

QStringList UpgradeTablesSSBatch2(const QString& exe, const QString& businessDate) {
    QStringList out;   // one transaction each, as the fixes stand alone
    // The fixes must stay first and in this order, because UpgradeTablesSS matches texts to fixes
    // by position.
    for (const SchemaDataFix& f : SchemaDataFixes(false, exe, businessDate)) out << f.sql;
    // The log key is a plain integer that the logging service fills: an identity property
    // left by an old version goes by copying the column.
    const QString log = QStringLiteral(
        "if COLUMNPROPERTY(object_id(N'[dbo].[sLog]'), 'LogID', 'IsIdentity') = 1 begin "
        "alter table [dbo].[sLog] add [LogID_New] int NULL exec(N'update [dbo].[sLog] set [LogID_New] = [LogID]') ") +
        dropKey(QStringLiteral("sLog")) +
        QStringLiteral("alter table [dbo].[sLog] drop column [LogID] exec sp_rename N'sLog.LogID_New', N'LogID', "
                       "N'COLUMN' alter table [dbo].[sLog] alter column [LogID] int NOT NULL alter table [dbo].[sLog] "
                       "add constraint [PK_sLog] primary key ([LogID]) end ");
    // Once the column is copied and renamed, LogID is no longer an identity, so the batch does
    // nothing on a later run. Its key is dropped before the column, which SQL Server would
    // otherwise refuse to remove.
    return out << log;
}

QStringList MigrateSalesRowsSSText(const QString& exe) {
    QStringList out;
    for (const SalesMigrationStage& stage : SalesRowMigration(false, exe, SysPara)) {
        QString batch = QStringLiteral("if (select count(*) from syscolumns where name = '%1' and id = %2) = 0 begin ")
                            .arg(stage.marker, obj(QStringLiteral("aIntegral")));
        for (const SalesFill& f : stage.fills) batch += deferred(SalesFillText(f));
        for (const SchemaDataFix& s : stage.statements) batch += deferred(s.sql);
        // The marker comes last in the same transaction as the fills: if one fails, no marker
        // remains and the stage runs again next time.
        batch += QStringLiteral("alter table [dbo].[aIntegral] add [%1] char(1) NULL end ").arg(stage.marker);
        out << batch;
    }
    return out;
}

QStringList ReplaceViewsSSText(const QString& exe) {
    QStringList out;
    for (const SchemaRoutine& v : ProgramSchema(false).views)
        if (routineApplies(v.name, exe)) out << replaceText(v, QStringLiteral("IsView"), QStringLiteral("view"));
    return out;
}

QStringList ReplaceProcsSSText(const QString& exe) {
    const SchemaCatalogue& s = ProgramSchema(false);
    QStringList order;
    // Known procedures come first, in their listed order; the catalogue's remaining ones follow.
    for (const UpgradeProcedure& p : KnownProcedures(false)) order << QString::fromLatin1(p.name);
    QList<const SchemaRoutine*> procs;
    for (const QString& n : order)
        if (const SchemaRoutine* r = s.procedure(n)) procs << r;
    // Compared without regard to case, so a procedure spelled differently in the two lists is not
    // created twice.
    for (const SchemaRoutine& r : s.procedures)
        if (!order.contains(r.name, Qt::CaseInsensitive)) procs << &r;
    QStringList out;
    for (const SchemaRoutine* r : procs)
        if (routineApplies(r->name, exe))
            out << replaceText(*r, QStringLiteral("IsProcedure"), QStringLiteral("procedure"));
    return out;
}

// --- The steps, run on the SQL Server connection

namespace {
bool runAll(const QStringList& batches) {
    for (const QString& b : batches) {
        // ExecSql has already reported the error. Batches before the failed one stay committed,
        // and their guards let the whole step be run again.
        if (!ExecSql(b)) return false;
        UserPrompts().StepLoginProgress(1);
    }
    return true;
}
}  // namespace

bool TDM_F::UpgradeCodeTablesSS() { return runAll(UpgradeCodeTablesSSText(AppSetup.ExeName)); }

bool TDM_F::UpgradeTablesSS() {
    if (!runAll(UpgradeTablesSSBatch1(AppSetup.ExeName)) || !MigrateSalesRowsSS()) return false;
    // Built with the same arguments as the texts below, so that index i means the same fix in both
    // lists.
    const QList<SchemaDataFix> fixes = SchemaDataFixes(false, AppSetup.ExeName, MVars->LogDateText);
    const QStringList texts = UpgradeTablesSSBatch2(AppSetup.ExeName, MVars->LogDateText);
    for (int i = 0; i < texts.size(); ++i) {
        UserPrompts().StepLoginProgress(1);
        if (ExecSql(texts[i])) continue;
        // The last text is the sLog batch, which has no entry in fixes; the bound check keeps i
        // from running past the list.
        if (i < fixes.size() && fixes[i].critical) UserPrompts().ShowError(CriticalUpgradeErrorText());
        return false;
    }
    UserPrompts().StepLoginProgress(10);
    return true;
}

bool TDM_F::ReplaceViewsSS() {
    if (!runAll(ReplaceViewsSSText(AppSetup.ExeName))) return false;
    UserPrompts().StepLoginProgress(10);
    return true;
}
bool TDM_F::MigrateSalesRowsSS() { return runAll(MigrateSalesRowsSSText(AppSetup.ExeName)); }
bool TDM_F::ReplaceProcsSS() { return runAll(ReplaceProcsSSText(AppSetup.ExeName)); }
