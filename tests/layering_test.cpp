// The floors of the source tree run one way, only platform/ talks to the operating system, and
// no Latin-1 text holds Chinese.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <climits>

namespace {
// The floor of each source folder, in the order the subsystems are built: a file may include
// from its own floor and those below, and call only the services defined there.
int floorOf(const QString& folder) {
    static const QHash<QString, int> floors{
        {"platform", 0}, {"core", 1},     {"common", 2},   {"layouts", 3}, {"shell", 4},    {"config", 5},
        {"goods", 6},    {"purchase", 7}, {"sales", 8},    {"clients", 9}, {"finance", 10}, {"printing", 11},
        {"presales", 12}, {"reports", 13}, {"gsp", 14},    {"repair", 15}};
    return floors.value(folder, -1);
}

// What only platform/ may touch: Qt's classes for the desktop, processes, printers, the
// computer and its network, and the system headers of POSIX and Windows.
const QRegularExpression kOsUse(
    R"(\b(QDesktopServices|QProcess\w*|QPrinterInfo|QSysInfo|QNetworkInterface|QHostInfo|QStorageInfo)\b|)"
    R"(#\s*include\s*<(unistd\.h|windows\.h|winsock2?\.h|shellapi\.h|sys/[^>]+|fcntl\.h|signal\.h|pwd\.h|dlfcn\.h|spawn\.h)>|)"
    R"(\b(popen|std::system|fork|execv\w*)\s*\()");
// A Latin-1 text reads the UTF-8 bytes of Chinese as other characters: it never equals the text.
const QRegularExpression kLatin1Chinese(R"(\b(QLatin1String|QLatin1StringView|fromLatin1)\(\s*"[^"]*[^\x{0}-\x{7f}])");
const QRegularExpression kLocalInclude(R"(^\s*#\s*include\s*"(\w+)/)");
// The service objects: a member is defined at the start of a line ("bool TDBVar::CheckPower(")
// in the folder that owns it, and called through the object's global or, when static, its class.
const QRegularExpression kServiceDefinition(R"(^(?:[\w:<>,*&]+\s+)*(TDBVar|TMVars)::(\w+)\s*\()");
const QRegularExpression kServiceCall(R"(\b(DBVarObj|MVars)->(\w+)\s*\(|(?<![\w:])(TDBVar|TMVars)::(\w+)\s*\()");
// A subsystem's services are the functions its folder's *_services.h declares at the start of a
// line; they are called by name, or with "::" where a member of the caller has the same name.
const QRegularExpression kServiceDeclaration(R"(^(?:[\w:<>,*&]+\s+)+[*&]?(\w+)\s*\()");
const QRegularExpression kFreeCall(R"((?<![\w.>~]|\w::)(?:::)?(\w+)\s*\()");
// Text before a name that makes it a declaration rather than a call ("virtual void X(").
const QRegularExpression kDeclarationHead(R"(^\s*(?:(?:virtual|static|inline|explicit|constexpr)\s+)*[\w:<>,]+[\s*&]+$)");
// Any class member defined at the start of a line ("bool TMVars::CheckDateText("): its name, called
// inside the class unqualified, is not a call of a service of that name.
const QRegularExpression kMemberDefinition(R"(^(?:[\w:<>,*&]+\s+)*\w+::(\w+)\s*\()");

QString serviceClassOf(const QString& global) {
    static const QHash<QString, QString> classes{{"DBVarObj", "TDBVar"}, {"MVars", "TMVars"}};
    return classes.value(global, global);
}

// Every source file of a floor, relative to root, with its floor.
QList<QPair<QString, int>> SourceFiles(const QString& root) {
    QList<QPair<QString, int>> files;
    QDirIterator it(root, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(root).relativeFilePath(it.next());
        const int floor = floorOf(rel.section('/', 0, 0));
        if (floor >= 0) files << qMakePair(rel, floor);   // tests, benchmarks and tools stand outside
    }
    return files;
}

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n');
}

// The floor of the folder that defines each member of a service object ("TDBVar::CheckPower"),
// and of the folder whose service header declares each service function ("::BackupDatabase").
QHash<QString, int> ServiceFloors(const QString& root, const QList<QPair<QString, int>>& files) {
    QHash<QString, int> floors;
    for (const auto& [rel, floor] : files) {
        const bool serviceHeader = rel.endsWith(QLatin1String("_services.h"));
        for (const QString& line : ReadLines(root + '/' + rel)) {
            const auto d = kServiceDefinition.match(line);
            QString member;
            if (d.hasMatch()) member = d.captured(1) + "::" + d.captured(2);
            else if (const auto f = kServiceDeclaration.match(line); serviceHeader && f.hasMatch()) member = "::" + f.captured(1);
            if (!member.isEmpty()) floors[member] = qMax(floors.value(member, -1), floor);
        }
    }
    return floors;
}

// The lowest floor at which some class defines a member of each name.
QHash<QString, int> MemberFloors(const QString& root, const QList<QPair<QString, int>>& files) {
    QHash<QString, int> floors;
    for (const auto& [rel, floor] : files)
        for (const QString& line : ReadLines(root + '/' + rel))
            if (const auto m = kMemberDefinition.match(line); m.hasMatch())
                floors[m.captured(1)] = qMin(floors.value(m.captured(1), floor), floor);
    return floors;
}

// The lowest floor whose headers declare a free function of each name: a caller at that floor
// or above calls its own function, an overload of a later service of the same name.
QHash<QString, int> FreeFunctionFloors(const QString& root, const QList<QPair<QString, int>>& files) {
    QHash<QString, int> floors;
    for (const auto& [rel, floor] : files) {
        if (!rel.endsWith(QLatin1String(".h")) || rel.endsWith(QLatin1String("_services.h"))) continue;
        for (const QString& line : ReadLines(root + '/' + rel))
            if (const auto f = kServiceDeclaration.match(line); f.hasMatch())
                floors[f.captured(1)] = qMin(floors.value(f.captured(1), floor), floor);
    }
    return floors;
}

// The service functions of later folders that a line calls, or declares for itself at its start.
QStringList LaterServiceCalls(const QString& text, int floor, const QHash<QString, int>& services,
                              const QHash<QString, int>& members, const QHash<QString, int>& freeFunctions) {
    QStringList found;
    for (auto calls = kFreeCall.globalMatch(text); calls.hasNext();) {
        const auto call = calls.next();
        const QString name = call.captured(1);
        if (services.value("::" + name, -1) <= floor) continue;
        if (freeFunctions.value(name, INT_MAX) <= floor) continue;   // the caller's floor's own function
        const bool qualified = call.captured(0).startsWith(QLatin1String("::"));
        if (!qualified && members.value(name, INT_MAX) <= floor) continue;   // the caller's own member
        const bool declaration = kDeclarationHead.match(text.left(call.capturedStart(0))).hasMatch();
        if (declaration && text.startsWith(' ')) continue;   // a member of the caller's class
        found << QStringLiteral("%1 %2, defined in a later folder").arg(declaration ? "declares" : "calls", name);
    }
    return found;
}

// Every breach under root as "file:line: what", the file relative to root.
QStringList LayerViolations(const QString& root) {
    QStringList found;
    const auto files = SourceFiles(root);
    const QHash<QString, int> services = ServiceFloors(root, files);
    const QHash<QString, int> members = MemberFloors(root, files);
    const QHash<QString, int> freeFunctions = FreeFunctionFloors(root, files);
    for (const auto& [rel, floor] : files) {
        const QString folder = rel.section('/', 0, 0);
        QFile file(root + '/' + rel);
        if (!file.open(QIODevice::ReadOnly)) {
            found << rel + ": unreadable";
            continue;
        }
        QTextStream in(&file);
        for (int line = 1; !in.atEnd(); ++line) {
            QString text = in.readLine();
            const int comment = text.indexOf(QLatin1String("//"));
            if (comment >= 0 && !text.trimmed().startsWith('#')) text.truncate(comment);
            const auto include = kLocalInclude.match(text);
            if (include.hasMatch()) {
                const int target = floorOf(include.captured(1));
                if (target > floor)
                    found << QStringLiteral("%1:%2: includes from %3/").arg(rel).arg(line).arg(include.captured(1));
            }
            if (!kServiceDefinition.match(text).hasMatch()) {
                for (auto calls = kServiceCall.globalMatch(text); calls.hasNext();) {
                    const auto call = calls.next();
                    const QString member = call.hasCaptured(1) ? serviceClassOf(call.captured(1)) + "::" + call.captured(2)
                                                               : call.captured(3) + "::" + call.captured(4);
                    if (services.value(member, -1) > floor)
                        found << QStringLiteral("%1:%2: calls %3, defined in a later folder").arg(rel).arg(line).arg(member);
                }
                if (!rel.endsWith(QLatin1String("_services.h")))
                    for (const QString& call : LaterServiceCalls(text, floor, services, members, freeFunctions))
                        found << QStringLiteral("%1:%2: %3").arg(rel).arg(line).arg(call);
            }
            if (kLatin1Chinese.match(text).hasMatch())
                found << QStringLiteral("%1:%2: a Latin-1 text holds Chinese").arg(rel).arg(line);
            if (folder != QLatin1String("platform")) {
                const auto os = kOsUse.match(text);
                if (os.hasMatch()) found << QStringLiteral("%1:%2: calls the system (%3)").arg(rel).arg(line).arg(os.captured(0).trimmed());
            }
        }
    }
    found.sort();
    return found;
}

void writeFile(const QString& path, const QString& text) {
    QDir().mkpath(path.section('/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}
}  // namespace

TEST(Layering, TheCheckFindsEveryKindOfBreach) {
    const struct {
        const char* file;
        const char* text;
        bool breach;
    } cases[] = {
        {"core/a.cpp", "#include \"config/sys_params.h\"", true},
        {"core/b.cpp", "#include \"shell/login.h\"", true},
        {"core/c.h", "#include \"goods/stock_out.h\"", true},
        {"core/d.cpp", "#include \"printing/print_job.h\"", true},
        {"common/a.cpp", "#include \"config/parameter_keys.h\"", true},
        {"common/b.h", "#include \"shell/main_window.h\"", true},
        {"platform/a.cpp", "#include \"core/app_setup.h\"", true},
        {"config/a.cpp", "#include \"common/record_window.h\"", false},
        {"goods/a.cpp", "#include \"shell/main_window.h\"", false},
        {"shell/b.cpp", "#include \"config/backup.h\"", true},
        {"goods/e.cpp", "#include \"sales/out_memo_window.h\"", true},
        {"config/c.cpp", "#include \"shell/business_tables.h\"", false},
        {"layouts/a.cpp", "#include \"printing/preview.h\"", true},
        {"repair/a.cpp", "#include \"gsp/cert_audit.h\"", false},
        {"gsp/clinic/a.cpp", "#include \"gsp/cert_audit.h\"", false},
        {"gsp/e.cpp", "#include \"gsp/clinic/clinic_records.h\"", false},
        {"gsp/clinic/b.cpp", "#include \"repair/car_fix.h\"", true},
        {"repair/b.cpp", "#include \"gsp/clinic/clinic_records.h\"", false},
        {"core/e.cpp", "#include \"platform/ini_file.h\"", false},
        {"common/c.cpp", "    QDesktopServices::openUrl(url);", true},
        {"shell/a.cpp", "#include <QProcess>", true},
        {"goods/b.h", "#include <unistd.h>", true},
        {"config/b.cpp", "#include <sys/stat.h>", true},
        {"sales/a.cpp", "  const bool any = !QPrinterInfo::availablePrinters().isEmpty();", true},
        {"core/f.cpp", "    return QSysInfo::machineHostName();", true},
        {"platform/b.cpp", "QProcess::startDetached(program, args);", false},
        {"core/g.cpp", "x = 1;   // not QProcess, only a word in a comment", false},
        {"tests/a.cpp", "#include <QProcess>", false},
        {"goods/c.cpp", "    if (kind == QLatin1String(\"全自付\")) rate = 100;", true},
        {"sales/b.cpp", "    w = QString::fromLatin1(\"小票\");", true},
        {"goods/d.cpp", "    if (kind == QLatin1String(\"Y\") || kind == QStringLiteral(\"是\")) x = 1;", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        writeFile(root.filePath(c.file), QStringLiteral("// a file\n") + QString::fromUtf8(c.text) + '\n');
        const QStringList found = LayerViolations(root.path());
        EXPECT_EQ(!found.isEmpty(), c.breach) << c.file << ": " << c.text << "\n" << found.join('\n').toStdString();
        if (c.breach && !found.isEmpty()) {
            EXPECT_TRUE(found.first().startsWith(QString::fromUtf8(c.file) + ":2:")) << found.first().toStdString();
        }
    }
}

TEST(Layering, AServiceCalledFromAnEarlierFolderThanItsOwnIsABreach) {
    const struct {
        const char* caller;
        const char* text;
        bool breach;
    } cases[] = {
        {"shell/a.cpp", "    BackupDatabase(file, true);", true},
        {"common/a.cpp", "    if (GetRemainNum(id, store, qty)) {}", true},
        {"common/c.cpp", "    if (::GetRemainNum(id, store, qty)) {}", true},
        {"shell/d.cpp", "bool BackupDatabase(const QString& fileName, bool report);", true},
        {"core/a.cpp", "    MVars->ShowInfo(text);", true},
        {"config/a.cpp", "    QFile f(TDBVar::PosStylePreviewFile());", true},
        {"config/b.cpp", "    BackupDatabase(file, true);", false},
        {"repair/a.cpp", "    GetRemainNum(id, store, qty);", false},
        {"common/b.cpp", "    MVars->ShowInfo(text);", false},
        {"shell/b.cpp", "    DBVarObj->CurComUnitID.clear();", false},
        {"shell/c.cpp", "    x = 1;   // BackupDatabase(file, true) in a comment", false},
        {"shell/e.cpp", "    archive->BackupDatabase(file, true);", false},
        {"shell/f.h", "    virtual bool BackupDatabase(const QString& fileName, bool report) = 0;", false},
        {"common/d.cpp", "bool TStock::GetRemainNum(QString& qty) { return GetRemainNum(qty); }", false},
        {"common/e.cpp", "    if (!CheckDateText(text)) return;", false},
        {"shell/g.cpp", "    if (!CheckDateText(text)) return;", false},
        {"core/b.cpp", "    if (!CheckDateText(text)) return;", true},
    };
    const char* definitions[][2] = {
        {"config/config_services.h", "bool BackupDatabase(const QString& fileName, bool report);"},
        {"goods/goods_services.h", "bool GetRemainNum(const QString& goods, const QString& store, QString& qty);\n"
                                   "void CheckDateText(const QString& text, QString& result);"},
        {"common/value_format.h", "bool CheckDateText(QString& s);"},
        {"common/message_boxes.cpp", "void TMVars::ShowInfo(const QString& msg) {"},
        {"sales/pos_devices.cpp", "QString TDBVar::PosStylePreviewFile() { return QString(); }"},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        for (const auto& d : definitions) writeFile(root.filePath(d[0]), QStringLiteral("// a file\n") + QString::fromUtf8(d[1]) + '\n');
        writeFile(root.filePath(c.caller), QStringLiteral("// a file\n") + QString::fromUtf8(c.text) + '\n');
        const QStringList found = LayerViolations(root.path());
        EXPECT_EQ(!found.isEmpty(), c.breach) << c.caller << ": " << c.text << "\n" << found.join('\n').toStdString();
        if (c.breach && !found.isEmpty()) {
            EXPECT_TRUE(found.first().startsWith(QString::fromUtf8(c.caller) + ":2: ")) << found.first().toStdString();
        }
    }
}

TEST(Layering, TheSourceTreeHasNoBreach) {
    const QString root = QStringLiteral(ORVO_SOURCE_DIR);
    ASSERT_TRUE(QFile::exists(root + "/core/dbvar.h")) << root.toStdString();
    const QStringList found = LayerViolations(root);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// No class is declared in one folder and defined in another: such a class ties the folders
// together at link time, whatever their includes say.
namespace {
// A class with a body, its head over one line or several ("class TDM_F : public QObject {");
// a forward declaration has none.
const QRegularExpression kClassWithBody(R"(\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^;{}()]*)?\{)");
// A member defined at the start of a line, its class the last name before the member's
// ("bool TDM_F::ReplaceViewsFB(", "TOuter::TInner::~TInner(").
const QRegularExpression kClassMemberDefinition(R"(^(?:[\w:<>,*&]+\s+)*(?:\w+::)*(\w+)::~?\w+\s*\()");

// Every member defined in a folder other than those that declare its class, as
// "file:line: defines a member of Class, declared in folder/".
QStringList ClassesSplitAcrossFolders(const QString& root) {
    const auto files = SourceFiles(root);
    QHash<QString, QSet<QString>> declaredIn;   // class -> the folders that declare it with a body
    for (const auto& [rel, floor] : files) {
        const QString text = ReadLines(root + '/' + rel).join('\n');
        for (auto it = kClassWithBody.globalMatch(text); it.hasNext();) declaredIn[it.next().captured(1)] << rel.section('/', 0, 0);
    }
    QStringList found;
    for (const auto& [rel, floor] : files) {
        if (!rel.endsWith(QLatin1String(".cpp"))) continue;
        const QString folder = rel.section('/', 0, 0);
        const QStringList lines = ReadLines(root + '/' + rel);
        for (int i = 0; i < lines.size(); ++i) {
            const auto m = kClassMemberDefinition.match(lines[i]);
            if (!m.hasMatch()) continue;
            const QSet<QString> folders = declaredIn.value(m.captured(1));   // none: a namespace or a class from outside
            if (folders.isEmpty() || folders.contains(folder)) continue;
            QStringList names(folders.begin(), folders.end());
            names.sort();
            found << QStringLiteral("%1:%2: defines a member of %3, declared in %4/").arg(rel).arg(i + 1).arg(m.captured(1), names.join("/, "));
        }
    }
    found.sort();
    return found;
}
}  // namespace

TEST(Layering, AClassDeclaredInOneFolderAndDefinedInAnotherIsABreach) {
    const struct {
        const char* header;
        const char* declaration;
        const char* source;
        const char* definition;
        bool breach;
    } cases[] = {
        {"core/x.h", "class TStock : public QObject {", "common/y.cpp", "bool TStock::GetRemainNum(QString& qty) {", true},
        {"core/x.h", "class TStock : public QObject {", "core/y.cpp", "bool TStock::GetRemainNum(QString& qty) {", false},
        {"core/x.h", "class TStock\n    : public QObject {", "sales/y.cpp", "TStock::~TStock() {}", true},
        {"core/x.h", "struct TCell {", "common/y.cpp", "TCell::TCell(int width) : width_(width) {}", true},
        {"core/x.h", "struct TOuter {\n    struct TInner {", "common/y.cpp", "void TOuter::TInner::Run() {", true},
        {"core/x.h", "class TStock {", "common/y.cpp", "class TStock;\nbool TStock::Count() {", true},
        {"core/x.h", "class TStock {", "common/y.cpp", "class TStock {\n};\nbool TStock::Count() {", false},
        {"gsp/x.h", "class TCert {", "gsp/clinic/y.cpp", "void TCert::Check() {", false},
        {"core/x.h", "class TStock {", "common/y.cpp", "    return TStock::Count();", false},
        {"core/x.h", "class TStock;", "common/y.cpp", "int Stock::Count() {", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        writeFile(root.filePath(c.header), QStringLiteral("// a file\n") + QString::fromUtf8(c.declaration) + "\n};\n");
        writeFile(root.filePath(c.source), QStringLiteral("// a file\n") + QString::fromUtf8(c.definition) + '\n');
        const QStringList found = ClassesSplitAcrossFolders(root.path());
        EXPECT_EQ(!found.isEmpty(), c.breach) << c.source << ": " << c.definition << "\n" << found.join('\n').toStdString();
        if (c.breach && !found.isEmpty()) {
            const QString line = QString::number(QString::fromUtf8(c.definition).count('\n') + 2);
            EXPECT_TRUE(found.first().startsWith(QString::fromUtf8(c.source) + ':' + line + ": ")) << found.first().toStdString();
        }
    }
}

TEST(Layering, NoClassOfTheTreeIsDeclaredInOneFolderAndDefinedInAnother) {
    const QStringList found = ClassesSplitAcrossFolders(QStringLiteral(ORVO_SOURCE_DIR));
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// A test writes only in its own temporary folder: a fixed name in the system's temporary folder
// is left behind by every run, and two runs at once write over each other's files there.
namespace {
// "/tmp" that starts a path (not the end of one built on a folder of the test's own), a name
// put after the temporary folder, or the system's folders for files.
const QRegularExpression kFixedTempPath(
    R"re((?<!\+ )(?<!\+ QStringLiteral\()"/tmp\b|\bQDir::tempPath\(\)\s*\+\s*(?:QStringLiteral\(\s*)?"|)re"
    R"re(\bQDir::temp\(\)\.(?:absoluteFilePath|filePath)\(|\bQStandardPaths::writableLocation\b)re");

// Every line of the tests under root that names a fixed temporary path, as "file:line: text".
QStringList FixedTempPaths(const QString& root) {
    QStringList found;
    QDirIterator it(root + QStringLiteral("/tests"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(root).relativeFilePath(it.next());
        if (rel == QLatin1String("tests/layering_test.cpp")) continue;   // its cases name such paths on purpose
        const QStringList lines = ReadLines(root + '/' + rel);
        for (int i = 0; i < lines.size(); ++i) {
            QString text = lines[i];
            if (const int comment = text.indexOf(QLatin1String("//")); comment >= 0) text.truncate(comment);
            if (kFixedTempPath.match(text).hasMatch()) found << QStringLiteral("%1:%2: %3").arg(rel).arg(i + 1).arg(text.trimmed());
        }
    }
    found.sort();
    return found;
}
}  // namespace

TEST(TestFiles, TheCheckFindsAFixedTemporaryPath) {
    const struct {
        const char* text;
        bool fixed;
    } cases[] = {
        {"    w->grab().save(\"/tmp/shot.png\");", true},
        {"    QFile f(QStringLiteral(\"/tmp/orvo.ini\"));", true},
        {"    const QString p = QDir::tempPath() + \"/x.png\";", true},
        {"    const QString p = QDir::tempPath() + QStringLiteral(\"/x.png\");", true},
        {"    page.save(QDir::temp().filePath(\"day.png\"));", true},
        {"    const QString d = QStandardPaths::writableLocation(QStandardPaths::TempLocation);", true},
        {"    QFile f(dir.filePath(QStringLiteral(\"x.png\")));", false},
        {"    env.insert(QStringLiteral(\"FIREBIRD_TMP\"), root_ + QStringLiteral(\"/tmp\"));", false},
        {"    if (target.startsWith(QDir::tempPath() + '/')) ++n;", false},
        {"    QFileDialog files(nullptr, QString(), QDir::tempPath());", false},
        {"    x = 1;   // once saved to \"/tmp/x.png\"", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        writeFile(root.filePath("tests/a/a_test.cpp"), QStringLiteral("// a file\n") + QString::fromUtf8(c.text) + '\n');
        const QStringList found = FixedTempPaths(root.path());
        EXPECT_EQ(found.isEmpty(), !c.fixed) << c.text << "\n" << found.join('\n').toStdString();
        if (c.fixed && !found.isEmpty()) {
            EXPECT_TRUE(found.first().startsWith("tests/a/a_test.cpp:2: ")) << found.first().toStdString();
        }
    }
}

TEST(TestFiles, NoTestNamesAFixedTemporaryPath) {
    const QStringList found = FixedTempPaths(QStringLiteral(ORVO_SOURCE_DIR));
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}
