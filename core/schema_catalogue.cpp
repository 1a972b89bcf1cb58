/*
 * Turns table definitions and SQL files into the catalogue of one dialect. Tables are rendered
 * first; then the file texts get their shared parts inserted, are cut into statements, and each
 * statement is sorted into views, procedures or triggers by its opening words. Both steps append
 * to the same catalogue, so triggers generated from line keys stand before those read from files.
 * Views are reordered last, when all their texts are known.
 */
#include "core/schema_catalogue.h"

#include "core/fresh_database.h"
#include "core/line_keys.h"
#include "core/routine_parts.h"
#include "core/view_text.h"
#include "platform/fb_script.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
const auto CI = QRegularExpression::CaseInsensitiveOption;

QString withoutLeadingComments(QString s) {
    static const QRegularExpression lead(QStringLiteral("^\\s*(--[^\n]*\n|/\\*.*?\\*/)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    while (true) {
        const auto m = lead.match(s);
        if (!m.hasMatch()) break;
        s = s.mid(m.capturedLength());
    }
    return s.trimmed();
}

// The result points into the list itself, so it holds only while that list lives unchanged. Of
// duplicate names the first wins; an unknown name gives null.
template <typename T>
const T* findNamed(const QList<T>& list, const QString& name) {
    for (const T& t : list)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// A statement that fits none of the three patterns is dropped without a message. The patterns are
// anchored at the start, so a "create view" inside a procedure's body does not count.
void parseStatement(SchemaCatalogue& cat, const QString& file, const QString& raw) {
    static const QRegularExpression view(
        QStringLiteral("^(?:CREATE\\s+OR\\s+ALTER|CREATE|RECREATE|ALTER)\\s+VIEW\\s+([^\\s(]+)"), CI);
    static const QRegularExpression proc(
        QStringLiteral("^(?:CREATE\\s+OR\\s+ALTER|CREATE|RECREATE|ALTER)\\s+(?:PROCEDURE|PROC|FUNCTION)\\s+([^\\s(]+)"),
        CI);
    // Firebird: "… TRIGGER name FOR table …"; T-SQL: "… TRIGGER name ON table …".
    static const QRegularExpression trigger(
        QStringLiteral("^(?:CREATE\\s+OR\\s+ALTER|CREATE|RECREATE|ALTER)\\s+TRIGGER\\s+([^\\s(]+)\\s+(?:FOR|ON)\\s+([^\\s(]+)"), CI);
    const QString s = withoutLeadingComments(raw);
    if (s.isEmpty()) return;
    if (auto m = view.match(s); m.hasMatch())
        cat.views << SchemaRoutine{BareName(m.captured(1)), file, s, {}};
    else if (auto p = proc.match(s); p.hasMatch())
        cat.procedures << SchemaRoutine{BareName(p.captured(1)), file, s, {}};
    else if (auto t = trigger.match(s); t.hasMatch())
        cat.triggers << SchemaRoutine{BareName(t.captured(1)), file, s, BareName(t.captured(2))};
}

bool isRoutineFile(const QString& file) {
    return file.contains(QLatin1String(".view.")) || file.contains(QLatin1String(".proc.")) ||
           file.contains(QLatin1String(".trigger."));
}
}  // namespace

const SchemaColumn* SchemaTable::column(const QString& n) const { return findNamed(columns, n); }
const SchemaTable* SchemaCatalogue::table(const QString& n) const { return findNamed(tables, n); }
const SchemaRoutine* SchemaCatalogue::view(const QString& n) const { return findNamed(views, n); }
const SchemaRoutine* SchemaCatalogue::procedure(const QString& n) const { return findNamed(procedures, n); }

QString BareName(const QString& name) {
    QString n = name.trimmed();
    const int dot = n.lastIndexOf('.');
    if (dot >= 0) n = n.mid(dot + 1);
    n.remove('[').remove(']').remove('"');
    return n;
}

// Leading comments go first because the pattern must meet CREATE at the start. A text that already
// says CREATE OR ALTER does not match, since the object kind must follow CREATE directly, and it
// comes back without other changes.
QString ReplacingFbText(const QString& createText) {
    static const QRegularExpression head(QStringLiteral("^\\s*(?:CREATE|RECREATE)\\s+(VIEW|PROCEDURE|FUNCTION|TRIGGER)\\b"), CI);
    QString s = withoutLeadingComments(createText);
    return s.replace(head, QStringLiteral("CREATE OR ALTER \\1"));
}

namespace {
// The texts of the files of the list whose names end with suffix, by the name before it.
QHash<QString, QString> namedTexts(const QList<QPair<QString, QString>>& files, const char* suffix) {
    QHash<QString, QString> out;
    // The key drops folder and suffix: with ".part.sql", "x/Foo.part.sql" is stored as "Foo". Of
    // two files with the same key, the later one wins.
    for (const auto& [file, text] : files)
        if (file.endsWith(QLatin1String(suffix))) out.insert(file.section('/', -1).chopped(qstrlen(suffix)), text);
    return out;
}
}  // namespace

void ParseRoutines(SchemaCatalogue& cat, const QList<QPair<QString, QString>>& files, bool firebird) {
    // Both maps are filled before any statement is read, so a view or procedure may stand ahead of
    // the list or part it uses.
    const ViewColumnLists columnLists = namedTexts(files, kColumnListSuffix);
    const RoutineParts parts = namedTexts(files, kRoutinePartSuffix);
    for (const auto& [file, written] : files) {
        if (IsSharedTextFile(file)) continue;
        QStringList statements;
        if (file.endsWith(QLatin1String(".view.sql"))) {
            statements = RenderViewStatements(written, firebird, columnLists);
        } else if (!firebird && isRoutineFile(file)) {
            // A T-SQL view or procedure is one batch: its body holds ';' of its own.
            QString body = WithRoutineParts(written, parts);
            // GO separates batches for client tools and is no T-SQL statement; the server would
            // reject it inside the body.
            body.remove(QRegularExpression(QStringLiteral("^\\s*GO\\s*$"), QRegularExpression::MultilineOption | CI));
            body = body.trimmed();
            if (body.endsWith(';')) body.chop(1);   // a text shared with Firebird ends its statement
            statements << body;
        } else {
            // Reached by every other Firebird file, and by T-SQL files that hold no routine: these
            // are cut into single statements.
            statements = SplitFbScript(WithRoutineParts(written, parts));
        }
        for (const QString& s : statements) parseStatement(cat, file, s);
    }
}

const RoutineParts& ProgramRoutineParts() {
    static const RoutineParts parts = [] {
        QList<QPair<QString, QString>> files;
        for (const QString& f : SharedTextFiles()) files << qMakePair(f, SchemaText(f));
        return namedTexts(files, kRoutinePartSuffix);
    }();
    return parts;
}

SchemaCatalogue RenderTables(const QList<const TableDef*>& defs, bool fb) {
    SchemaCatalogue cat;
    for (const TableDef* d : defs) {
        SchemaTable t;
        t.name = d->name;
        // The catalogue keeps the pointer, not a copy, so the definitions must outlive it.
        t.def = d;
        t.temporary = d->temporary;
        // An identity column counts as not null even when its definition does not mark it
        // required.
        for (const ColumnDef& c : d->columns)
            t.columns << SchemaColumn{c.name, ColumnTypeSql(c, fb),
                                      c.defaultValue.isEmpty() ? QString() : QStringLiteral("DEFAULT ") + c.defaultValue,
                                      c.required || c.identity};
        t.keyName = d->key.name;
        t.keyColumns = d->key.columns;
        t.ddl << CreateTableSql(*d, fb);
        for (const schema::IndexDef& ix : d->indexes) {
            const QString text = CreateIndexSql(*d, ix, fb);
            if (text.isEmpty()) continue;   // an index the dialect does not have
            t.ddl << text;
            cat.indexes << SchemaIndex{ix.name, d->name, ix.columns, text};
        }
        // Exceptions are database objects in Firebird only; T-SQL has no statement to create them.
        if (fb) t.ddl << CreateExceptionSql(*d);
        // The generated trigger has no file behind it, so its file name stays empty.
        if (const LineKey* key = FindLineKey(d->name); fb && key)
            cat.triggers << SchemaRoutine{LineNumberTriggerName(*key), QString(), LineNumberTriggerSql(*key), d->name};
        t.rows = TableRowsSql(*d, fb);
        t.systemRows = TableRowsSql(*d, fb, true);
        cat.tables << t;
    }
    return cat;
}

void OrderViewsByUse(QList<SchemaRoutine>& views) {
    // uses[i]: the other views that view i names.
    QList<QList<int>> uses(views.size());
    // A use is any whole-word mention in the text, whatever its case, so a mention in a comment
    // counts too and merely adds an order constraint. Each view's text holds its own name, hence
    // the test i != j.
    for (int j = 0; j < views.size(); ++j) {
        const QRegularExpression name(QStringLiteral("\\b%1\\b").arg(views[j].name), CI);
        for (int i = 0; i < views.size(); ++i)
            if (i != j && name.match(views[i].text).hasMatch()) uses[i] << j;
    }
    QList<SchemaRoutine> ordered;
    QList<bool> placed(views.size(), false);
    while (ordered.size() < views.size()) {
        int next = -1, firstLeft = -1;   // a circle: the first view left goes as it is
        for (int i = 0; i < views.size() && next < 0; ++i) {
            if (placed[i]) continue;
            if (firstLeft < 0) firstLeft = i;
            // A view that uses no other passes at once, as all_of is true for an empty list. With
            // A using C, and B and C using nothing, the list A, B, C becomes B, C, A.
            if (std::all_of(uses[i].cbegin(), uses[i].cend(), [&](int j) { return placed[j]; })) next = i;
        }
        // Every round places exactly one view, even in a circle, so the outer loop ends.
        if (next < 0) next = firstLeft;
        placed[next] = true;
        ordered << views[next];
    }
    views = ordered;
}

const SchemaCatalogue& ProgramSchema(bool firebird) {
    const auto build = [](bool fb) {
        SchemaCatalogue cat = RenderTables(TableDefs(), fb);
        QList<QPair<QString, QString>> files;
        for (const QString& f : SchemaFiles(fb) + SharedTextFiles()) files << qMakePair(f, SchemaText(f));
        ParseRoutines(cat, files, fb);
        OrderViewsByUse(cat.views);
        return cat;
    };
    // The first call builds both dialects, whichever one is asked for; the references handed out
    // stay valid until the program ends.
    static const SchemaCatalogue fb = build(true);
    static const SchemaCatalogue ms = build(false);
    return firebird ? fb : ms;
}
