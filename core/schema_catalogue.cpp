#include "core/schema_catalogue.h"

#include "core/fresh_database.h"
#include "platform/fb_script.h"

#include <QRegularExpression>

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

// Splits the inside of "( … )" at the commas that stand outside nested brackets.
QStringList topLevelItems(const QString& body) {
    QStringList items;
    int depth = 0, start = 0;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (c == ',' && depth == 0) {
            items << body.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    items << body.mid(start).trimmed();
    items.removeAll(QString());
    return items;
}

QStringList columnList(const QString& text) {
    QStringList out;
    for (const QString& c : text.split(',')) out << BareName(c.trimmed().section(' ', 0, 0));
    out.removeAll(QString());
    return out;
}

// "name type [DEFAULT x] [NOT NULL] [PRIMARY KEY]" in either dialect.
SchemaColumn parseColumn(const QString& item, QString* inlineKey) {
    static const QRegularExpression re(QStringLiteral("^(\\[[^\\]]+\\]|\\S+)\\s+(.*)$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tail(
        QStringLiteral("\\s+(DEFAULT|NOT\\s+NULL|NULL|PRIMARY\\s+KEY|CONSTRAINT|COLLATE|CHECK|UNIQUE|"
                       "REFERENCES|GENERATED|IDENTITY)\\b.*$"),
        CI | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression dflt(QStringLiteral("\\bDEFAULT\\s+('[^']*'|\\S+)"), CI);
    SchemaColumn c;
    const auto m = re.match(item);
    if (!m.hasMatch()) return c;
    c.name = BareName(m.captured(1));
    const QString rest = m.captured(2);
    c.type = QString(' ' + rest).remove(tail).trimmed();
    c.notNull = rest.contains(QRegularExpression(QStringLiteral("\\bNOT\\s+NULL\\b"), CI));
    const auto d = dflt.match(rest);
    if (d.hasMatch()) c.defaultText = QStringLiteral("DEFAULT ") + d.captured(1);
    if (inlineKey && rest.contains(QRegularExpression(QStringLiteral("\\bPRIMARY\\s+KEY\\b"), CI))) {
        *inlineKey = c.name;
        c.notNull = true;
    }
    return c;
}

void parseCreateTable(const QString& statement, SchemaTable& t) {
    const int open = statement.indexOf('(');
    const int close = statement.lastIndexOf(')');
    if (open < 0 || close < open) return;
    static const QRegularExpression key(
        QStringLiteral("^(?:CONSTRAINT\\s+(\\S+)\\s+)?PRIMARY\\s+KEY(?:\\s+CLUSTERED|\\s+NONCLUSTERED)?\\s*\\((.*)\\)"),
        CI | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression constraint(QStringLiteral("^(CONSTRAINT|UNIQUE|FOREIGN|CHECK)\\b"), CI);
    for (const QString& item : topLevelItems(statement.mid(open + 1, close - open - 1))) {
        const auto k = key.match(item);
        if (k.hasMatch()) {
            t.keyName = BareName(k.captured(1));
            t.keyColumns = columnList(k.captured(2));
            continue;
        }
        if (constraint.match(item).hasMatch()) continue;
        QString inlineKey;
        const SchemaColumn c = parseColumn(item, &inlineKey);
        if (c.name.isEmpty()) continue;
        t.columns << c;
        if (!inlineKey.isEmpty()) t.keyColumns = QStringList{inlineKey};
    }
}

SchemaTable* findTable(SchemaCatalogue& c, const QString& name) {
    for (SchemaTable& t : c.tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

template <typename T>
const T* findNamed(const QList<T>& list, const QString& name) {
    for (const T& t : list)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

void parseStatement(SchemaCatalogue& cat, const QString& file, const QString& raw, SchemaTable*& last) {
    static const QRegularExpression createTable(
        QStringLiteral("^CREATE\\s+(GLOBAL\\s+TEMPORARY\\s+)?TABLE\\s+(\\S+?)\\s*\\("), CI);
    static const QRegularExpression alterKey(
        QStringLiteral("^ALTER\\s+TABLE\\s+(\\S+)\\s+ADD\\s+(?:CONSTRAINT\\s+(\\S+)\\s+)?PRIMARY\\s+KEY"
                       "(?:\\s+CLUSTERED|\\s+NONCLUSTERED)?\\s*\\(([^)]*)\\)"),
        CI);
    static const QRegularExpression createIndex(
        QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(?:CLUSTERED\\s+|NONCLUSTERED\\s+)?(?:ASC\\w*\\s+|DESC\\w*\\s+)?"
                       "INDEX\\s+(\\S+)\\s+ON\\s+(\\S+?)\\s*\\(([^)]*)\\)"),
        CI);
    static const QRegularExpression view(
        QStringLiteral("^(?:CREATE\\s+OR\\s+ALTER|CREATE|RECREATE|ALTER)\\s+VIEW\\s+([^\\s(]+)"), CI);
    static const QRegularExpression proc(
        QStringLiteral("^(?:CREATE\\s+OR\\s+ALTER|CREATE|RECREATE|ALTER)\\s+(?:PROCEDURE|PROC|FUNCTION)\\s+([^\\s(]+)"),
        CI);
    static const QRegularExpression dml(QStringLiteral("^(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+([^\\s(]+)"), CI);
    const QString s = withoutLeadingComments(raw);
    if (s.isEmpty()) return;
    if (auto m = createTable.match(s); m.hasMatch()) {
        SchemaTable t;
        t.name = BareName(m.captured(2));
        t.file = file;
        t.temporary = !m.captured(1).isEmpty();
        t.ddl << s;
        parseCreateTable(s, t);
        cat.tables << t;
        last = &cat.tables.last();
        return;
    }
    if (auto m = alterKey.match(s); m.hasMatch()) {
        if (SchemaTable* t = findTable(cat, BareName(m.captured(1)))) {
            t->keyName = BareName(m.captured(2));
            t->keyColumns = columnList(m.captured(3));
            t->ddl << s;
        }
        return;
    }
    if (auto m = createIndex.match(s); m.hasMatch()) {
        SchemaIndex ix{BareName(m.captured(1)), BareName(m.captured(2)), columnList(m.captured(3)), s};
        cat.indexes << ix;
        if (SchemaTable* t = findTable(cat, ix.table)) t->ddl << s;
        return;
    }
    if (auto m = view.match(s); m.hasMatch()) {
        cat.views << SchemaRoutine{BareName(m.captured(1)), file, s};
        return;
    }
    if (auto m = proc.match(s); m.hasMatch()) {
        cat.procedures << SchemaRoutine{BareName(m.captured(1)), file, s};
        return;
    }
    if (auto m = dml.match(s); m.hasMatch()) {
        SchemaTable* t = findTable(cat, BareName(m.captured(1)));
        if (!t) t = last;
        if (t) t->rows << s;
        return;
    }
    if (last) last->ddl << s;
}

bool isRoutineFile(const QString& file) {
    return file.contains(QLatin1String(".view.")) || file.contains(QLatin1String(".proc."));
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

QString ReplacingFbText(const QString& createText) {
    static const QRegularExpression head(QStringLiteral("^\\s*(?:CREATE|RECREATE)\\s+(VIEW|PROCEDURE|FUNCTION)\\b"), CI);
    QString s = withoutLeadingComments(createText);
    return s.replace(head, QStringLiteral("CREATE OR ALTER \\1"));
}

SchemaCatalogue ParseSchema(const QList<QPair<QString, QString>>& files, bool firebird) {
    SchemaCatalogue cat;
    cat.tables.reserve(512);   // pointers into the list stay valid while a file is read
    for (const auto& [file, text] : files) {
        SchemaTable* last = nullptr;
        QStringList statements;
        if (!firebird && isRoutineFile(file)) {
            // A T-SQL view or procedure is one batch: its body holds ';' of its own.
            QString body = text;
            body.remove(QRegularExpression(QStringLiteral("^\\s*GO\\s*$"), QRegularExpression::MultilineOption | CI));
            statements << body.trimmed();
        } else {
            statements = SplitFbScript(text);
        }
        for (const QString& s : statements) parseStatement(cat, file, s, last);
    }
    return cat;
}

const SchemaCatalogue& ProgramSchema(bool firebird) {
    static const SchemaCatalogue fb = [] {
        QList<QPair<QString, QString>> files;
        for (const QString& f : SchemaFiles(true)) files << qMakePair(f, SchemaText(f));
        return ParseSchema(files, true);
    }();
    static const SchemaCatalogue ms = [] {
        QList<QPair<QString, QString>> files;
        for (const QString& f : SchemaFiles(false)) files << qMakePair(f, SchemaText(f));
        return ParseSchema(files, false);
    }();
    return firebird ? fb : ms;
}
